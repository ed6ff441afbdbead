// SPDX-License-Identifier: GPL-3.0-or-later
#include "texttesting.h"
#include "widgets/typedinput.h"

#include <QTest>

// Checks that key text is rewritten, before a field or an area takes it, into the form that
// control shows.
class TypedInputTest : public QObject {
    Q_OBJECT

private slots:
    void typedKeyTextShowsTheControlsWay();
};

void TypedInputTest::typedKeyTextShowsTheControlsWay() {
    QCOMPARE(velmora::typedIntoField(u"\u00FC"), QStringLiteral("?"));
    QCOMPARE(velmora::typedIntoArea(u"\u00FC"), QStringLiteral("?"));
    QCOMPARE(velmora::typedIntoField(u"\u240A"), QStringLiteral("\u240A"));
    // The area adds the separator that toAreaDocument puts after a lone LF's sign; a field shows
    // the sign alone.
    QCOMPARE(velmora::typedIntoArea(u"\u240A"), QStringLiteral("\u240A\u2028"));
    QCOMPARE(velmora::typedIntoArea(u"\u2409"), QStringLiteral("\t"));
    // The key text of Ctrl+V stays, so that Qt goes on ignoring it.
    QCOMPARE(velmora::typedIntoField(u"\u0016"), QStringLiteral("\u0016"));
    QCOMPARE(velmora::typedIntoArea(u"\r"), QStringLiteral("\r"));
}

QTEST_GUILESS_MAIN(TypedInputTest)
#include "typedinput_test.moc"
