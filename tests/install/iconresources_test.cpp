// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QImage>
#include <QTest>

// The window program takes its icon from these resources.
class IconResourcesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: the one ending in _data runs first, and pngHasItsSize then
    // runs once for each of its rows.
    void pngHasItsSize_data();
    void pngHasItsSize();
    void scalableIconIsSvg();
};

void IconResourcesTest::pngHasItsSize_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    QTest::newRow("16") << QStringLiteral(":/icons/velmora-16.png") << 16;
    QTest::newRow("32") << QStringLiteral(":/icons/velmora-32.png") << 32;
    QTest::newRow("48") << QStringLiteral(":/icons/velmora-48.png") << 48;
}

void IconResourcesTest::pngHasItsSize() {
    QFETCH(QString, path);
    QFETCH(int, size);
    const QImage image(path);
    // A null image means the resource is absent or did not decode; the message names the path.
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
}

void IconResourcesTest::scalableIconIsSvg() {
    QFile svg(QStringLiteral(":/icons/velmora.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    // Looks only for the opening tag in the bytes; nothing is rendered.
    QVERIFY(svg.readAll().contains("<svg"));
}

// No GUI application is created, so the test runs without a display.
QTEST_GUILESS_MAIN(IconResourcesTest)
#include "iconresources_test.moc"
