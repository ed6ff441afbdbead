// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow.h"

#include "core/controlids.h"
#include "core/textprimitives.h"
#include "ui/framecentring.h"
#include "ui/windowframe.h"
#include "ui/windowtexts.h"
#include "widgets/textarea.h"
#include "widgets/textfield.h"
#include "widgets/textmapping.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSlider>
#include <QTextDocument>
#include <QTextOption>
#include <QUrl>

#include <algorithm>

namespace velmora {

namespace {

constexpr int CellsPerRow = 32;
constexpr int CellSize = 20;
constexpr int MaximumWidth = 80;

// The local paths of a drag that carries files and lets them be copied; empty otherwise.
QStringList copyableFilePaths(const QDropEvent* event) {
    QStringList paths;
    if (!(event->possibleActions() & Qt::CopyAction) || !event->mimeData()->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    return paths;
}

// Both text areas ask for centred and for right-aligned text; the right alignment wins.
void alignRight(TextArea* area) {
    QTextOption option = area->document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight);
    area->document()->setDefaultTextOption(option);
}

void acceptAsCopy(QDropEvent* event) {
    if (copyableFilePaths(event).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent, Qt::Window | CloseOnlyFrame) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QString::fromLatin1(WindowTitle));
    setFixedSize(ClientWidth, ClientHeight);
    // Start-up gives the window itself the focus, so that no control has it and Qt does not
    // pick one on activation. The user can never give it back: a click on the menu bar or on
    // the empty strip leaves the focus where it was, and the edit commands still find it.
    setFocusPolicy(Qt::NoFocus);
    // The cells' tooltips show while the window is inactive too.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    new FrameCentring(*this);

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("controlArea"));
    setCentralWidget(area);

    createTextAreas(area);
    setAcceptDrops(true);
    createSlider(area);
    createSubstitutionField(area);
    createMenus();
    createCells(area);

    auto next = focusOrder_.begin();
    for (const ControlId id : LeadingControls) {
        *next++ = controls_.at(id).widget;
    }
    for (std::size_t index = 0; index < ControlId::CellCount; ++index) {
        *next++ = controls_.at(ControlId::cell(index)).widget;
    }
    // The text fields report the focus entering and leaving; the slider reports only moves.
    for (QWidget* control : focusOrder_) {
        if (control != widthSlider_) {
            watchFocus(control);
        }
    }
}

void MainWindow::createTextAreas(QWidget* area) {
    auto* inputArea = new TextArea(area);
    inputArea->setObjectName(QStringLiteral("inputArea"));
    inputArea->setGeometry(0, 0, 500, 340);
    alignRight(inputArea);
    connect(inputArea, &TextArea::userEdited, this,
            [this] { emit controlEvent(ControlId::InputArea, true); });
    connect(inputArea, &TextArea::scrolled, this,
            [this] { emit controlEvent(ControlId::InputArea, false); });
    connect(inputArea, &TextArea::insertionRefused, this, &MainWindow::insertionRefused);
    addControl(ControlId::InputArea, inputArea, inputArea);

    auto* outputArea = new TextArea(area);
    outputArea->setObjectName(QStringLiteral("outputArea"));
    outputArea->setGeometry(500, 0, 500, 340);
    alignRight(outputArea);
    QFont courier(QStringLiteral("Courier"));
    courier.setPointSize(8);
    courier.setWeight(QFont::Normal);
    // Where no font of that name exists, the fallback must still be fixed-pitch.
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    outputArea->setFont(courier);
    connect(outputArea, &TextArea::userEdited, this,
            [this] { emit controlEvent(ControlId::OutputArea, true); });
    connect(outputArea, &TextArea::scrolled, this,
            [this] { emit controlEvent(ControlId::OutputArea, false); });
    connect(outputArea, &TextArea::insertionRefused, this, &MainWindow::insertionRefused);
    addControl(ControlId::OutputArea, outputArea, outputArea);
}

void MainWindow::createSlider(QWidget* area) {
    widthSlider_ = new QSlider(Qt::Horizontal, area);
    widthSlider_->setObjectName(QStringLiteral("widthSlider"));
    widthSlider_->setGeometry(500, 350, 500, 20);
    widthSlider_->setRange(0, MaximumWidth);
    widthSlider_->setValue(0);
    widthSlider_->setTickPosition(QSlider::NoTicks);
    widthSlider_->setFocusPolicy(Qt::StrongFocus);
    // The program never moves the slider, so every change of its value is the user's.
    connect(widthSlider_, &QSlider::valueChanged, this,
            [this] { emit controlEvent(ControlId::WidthSlider, false); });
    connect(widthSlider_, &QSlider::sliderReleased, this,
            [this] { emit controlEvent(ControlId::WidthSlider, false); });
    addControl(ControlId::WidthSlider, widthSlider_, nullptr);
}

void MainWindow::createSubstitutionField(QWidget* area) {
    auto* field = new TextField(area);
    field->setObjectName(QStringLiteral("substitutionField"));
    field->setGeometry(10, 590, 950, 20);
    field->setContent(Text("podst"));
    field->setToolTip(QStringLiteral("Подстановка"));
    connect(field, &TextField::userEdited, this,
            [this] { emit controlEvent(ControlId::SubstitutionField, true); });
    addControl(ControlId::SubstitutionField, field, field);
}

QMenu* MainWindow::addMenu(const QString& title) {
    QMenu* menu = menuBar()->addMenu(title);
    // The last separator of "Правка" is part of the menu and stays visible.
    menu->setSeparatorsCollapsible(false);
    menu->installEventFilter(this);
    return menu;
}

void MainWindow::addCommand(QMenu* menu, const QString& text, CommandId command) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(actionName(command)));
    connect(action, &QAction::triggered, this, [this, command] { emit menuCommand(command); });
}

void MainWindow::createMenus() {
    menuBar()->setNativeMenuBar(false);

    QMenu* file = addMenu(QStringLiteral("Файло"));
    addCommand(file, QStringLiteral("Сохранить набор..."), CommandId::SaveSet);
    addCommand(file, QStringLiteral("Открыть набор..."), CommandId::OpenSet);
    file->addSeparator();
    addCommand(file, QStringLiteral("Выход"), CommandId::ExitCommand);

    // A TAB in an entry text puts the rest on the right as the shortcut label; only Ctrl+A
    // is a real shortcut, and the window handles it itself.
    QMenu* edit = addMenu(QStringLiteral("Правка"));
    addCommand(edit, QStringLiteral("Вырезать\tCtrl+X"), CommandId::CutCommand);
    addCommand(edit, QStringLiteral("Копировать\tCtrl+C"), CommandId::CopyCommand);
    edit->addSeparator();
    addCommand(edit, QStringLiteral("Вставить\tCtrl+V"), CommandId::PasteCommand);
    edit->addSeparator();
    addCommand(edit, QStringLiteral("Выбрать все\tCtrl+A"), CommandId::SelectAllCommand);
    edit->addSeparator();

    QMenu* text = addMenu(QStringLiteral("Текст"));
    addCommand(text, QStringLiteral("Простой набор"), CommandId::SimpleSet);
    text->addSeparator();
    addCommand(text, QStringLiteral("Подстановка"), CommandId::ApplySubstitution);
    text->addSeparator();
    addCommand(text, QStringLiteral("Убрать коды 0-31"), CommandId::RemoveControlCodes);
    addCommand(text, QStringLiteral("Убрать коды 0-31 кроме 09/10/13"),
               CommandId::RemoveControlCodesKeepBreaks);
    text->addSeparator();
    addCommand(text, QStringLiteral("qwerty/яверты"), CommandId::LayoutLower);
    addCommand(text, QStringLiteral("QWERTY/ЯВЕРТЫ"), CommandId::LayoutUpper);
    text->addSeparator();
    addCommand(text, QStringLiteral("Разбить длиной N..."), CommandId::SplitLines);

    QMenu* guess = addMenu(QStringLiteral("Подбор"));
    addCommand(guess, QStringLiteral("Подобрать таблицу..."), CommandId::GuessTable);
}

void MainWindow::createCells(QWidget* area) {
    for (int index = 0; index < static_cast<int>(ControlId::CellCount); ++index) {
        const ControlId id = ControlId::cell(index);
        auto* cell = new TextField(area);
        cell->setObjectName(QStringLiteral("cell_%1").arg(index));
        cell->setGeometry(8 + 30 * (index % CellsPerRow), 380 + 24 * (index / CellsPerRow),
                          CellSize, CellSize);
        cell->setToolTip(toFieldDisplay(formatDecimal(index) + Text(":") + charOf(index)));
        connect(cell, &TextField::userEdited, this, [this, id] { emit controlEvent(id, true); });
        addControl(id, cell, cell);
    }
}

void MainWindow::watchFocus(QWidget* control) {
    control->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape closes an open menu and nothing more. Qt would hand the keys to the menu bar
        // instead, away from the focused control, until a second Escape, which quits.
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            menu->close();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (const std::optional<ControlId> id = controlId(qobject_cast<QWidget*>(watched))) {
            emit controlEvent(*id, false);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::addControl(ControlId id, QWidget* widget, TextControl* text) {
    controls_[id] = {widget, text};
}

TextControl* MainWindow::textControl(ControlId id) const {
    const auto found = controls_.find(id);
    return found != controls_.end() ? found->second.text : nullptr;
}

Text MainWindow::controlText(ControlId id) const {
    const TextControl* control = textControl(id);
    return control != nullptr ? control->content() : Text{};
}

void MainWindow::setControlText(ControlId id, const Text& text) {
    if (TextControl* control = textControl(id)) {
        control->setContent(text);
    }
}

int MainWindow::sliderPosition() const {
    return widthSlider_->value();
}

void MainWindow::setTitleText(const Text& text) {
    setWindowTitle(toPlainUnicode(text));
}

TextArea* MainWindow::textArea(ControlId id) const {
    const bool area = id == ControlId::InputArea || id == ControlId::OutputArea;
    return area ? qobject_cast<TextArea*>(controls_.at(id).widget) : nullptr;
}

std::optional<ControlId> MainWindow::controlId(const QWidget* widget) const {
    if (widget == nullptr) {
        return std::nullopt;
    }
    const auto found =
        std::find_if(controls_.begin(), controls_.end(),
                     [widget](const auto& entry) { return entry.second.widget == widget; });
    return found == controls_.end() ? std::nullopt : std::optional(found->first);
}

std::optional<ControlId> MainWindow::focusedControl() const {
    return controlId(focusWidget());
}

void MainWindow::applyEditAction(ControlId id, EditAction action) {
    // The slider has no text to edit.
    if (TextControl* control = textControl(id)) {
        control->applyEditAction(action);
    }
}

void MainWindow::centreOnPrimaryScreen() {
    FrameCentring::centreOnPrimaryScreen(*this);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing is the event loop's decision: the window stays until shut-down.
    event->ignore();
    emit closeRequested();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    acceptAsCopy(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    acceptAsCopy(event);
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = copyableFilePaths(event);
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit filesDropped(paths);
}

} // namespace velmora
