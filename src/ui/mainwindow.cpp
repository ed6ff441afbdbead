#include "ui/mainwindow.h"

#include "core/controlids.h"
#include "core/textprimitives.h"
#include "widgets/textarea.h"
#include "widgets/textbridge.h"
#include "widgets/textfield.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSlider>
#include <QTextDocument>
#include <QTextOption>
#include <QUrl>

#include <algorithm>

namespace velmora {

namespace {

constexpr int CellCount = 256;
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

// Text areas and text fields offer the same four edit actions.
template <typename Control> void applyEditActionTo(Control& control, EditAction action) {
    switch (action) {
    case EditAction::Paste:
        control.pasteFromClipboard();
        break;
    case EditAction::Cut:
        control.cutToClipboard();
        break;
    case EditAction::Copy:
        control.copyToClipboard();
        break;
    case EditAction::SelectAll:
        control.selectEverything();
        break;
    }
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

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Velmora 1.3"));
    setFixedSize(ClientWidth, ClientHeight);
    // The window itself holds the focus until the user gives it to a control, so that no
    // control has it after start-up and Qt does not pick one on activation.
    setFocusPolicy(Qt::ClickFocus);
    // The cells' tooltips show while the window is inactive too.
    setAttribute(Qt::WA_AlwaysShowToolTips);

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("controlArea"));
    setCentralWidget(area);

    createTextAreas(area);
    setAcceptDrops(true);
    createSlider(area);
    createSubstitutionField(area);
    createMenus();
    createCells(area);

    focusOrder_[0] = inputArea_;
    focusOrder_[1] = outputArea_;
    focusOrder_[2] = widthSlider_;
    focusOrder_[3] = substitutionField_;
    std::copy(cells_.begin(), cells_.end(), focusOrder_.begin() + 4);
    // The text fields report the focus entering and leaving; the slider reports only moves.
    for (QWidget* control : focusOrder_) {
        if (control != widthSlider_) {
            watchFocus(control);
        }
    }
}

void MainWindow::createTextAreas(QWidget* area) {
    inputArea_ = new TextArea(area);
    inputArea_->setObjectName(QStringLiteral("inputArea"));
    inputArea_->setGeometry(0, 0, 500, 340);
    alignRight(inputArea_);
    connect(inputArea_, &TextArea::userEdited, this,
            [this] { emit controlEvent(ControlId::InputArea, true); });
    connect(inputArea_, &TextArea::scrolled, this,
            [this] { emit controlEvent(ControlId::InputArea, false); });

    outputArea_ = new TextArea(area);
    outputArea_->setObjectName(QStringLiteral("outputArea"));
    outputArea_->setGeometry(500, 0, 500, 340);
    alignRight(outputArea_);
    QFont courier(QStringLiteral("Courier"));
    courier.setPointSize(8);
    courier.setWeight(QFont::Normal);
    // Where no font of that name exists, the fallback must still be fixed-pitch.
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    outputArea_->setFont(courier);
    connect(outputArea_, &TextArea::userEdited, this,
            [this] { emit controlEvent(ControlId::OutputArea, true); });
    connect(outputArea_, &TextArea::scrolled, this,
            [this] { emit controlEvent(ControlId::OutputArea, false); });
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
}

void MainWindow::createSubstitutionField(QWidget* area) {
    substitutionField_ = new TextField(area);
    substitutionField_->setObjectName(QStringLiteral("substitutionField"));
    substitutionField_->setGeometry(10, 590, 950, 20);
    substitutionField_->setContent(Text("podst"));
    substitutionField_->setToolTip(QStringLiteral("Подстановка"));
    connect(substitutionField_, &TextField::userEdited, this,
            [this] { emit controlEvent(ControlId::SubstitutionField, true); });
}

QMenu* MainWindow::addMenu(const QString& title) {
    QMenu* menu = menuBar()->addMenu(title);
    // The last separator of "Правка" is part of the menu and stays visible.
    menu->setSeparatorsCollapsible(false);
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
}

void MainWindow::createCells(QWidget* area) {
    for (int id = 0; id < CellCount; ++id) {
        auto* cell = new TextField(area);
        cell->setObjectName(QStringLiteral("cell_%1").arg(id));
        cell->setGeometry(8 + 30 * (id % CellsPerRow), 380 + 24 * (id / CellsPerRow), CellSize,
                          CellSize);
        cell->setToolTip(toFieldDisplay(formatDecimal(id) + Text(":") + charOf(id)));
        connect(cell, &TextField::userEdited, this, [this, id] { emit controlEvent(id, true); });
        cells_[id] = cell;
    }
}

void MainWindow::watchFocus(QWidget* control) {
    control->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const int id = controlId(qobject_cast<QWidget*>(watched));
        if (id >= 0) {
            emit controlEvent(id, false);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

TextField* MainWindow::textField(int id) const {
    if (ControlId::isCell(id)) {
        return cells_[id];
    }
    return id == ControlId::SubstitutionField ? substitutionField_ : nullptr;
}

Text MainWindow::controlText(int id) const {
    if (id == ControlId::InputArea) {
        return inputArea_->content();
    }
    if (id == ControlId::OutputArea) {
        return outputArea_->content();
    }
    const TextField* field = textField(id);
    return field != nullptr ? field->content() : Text{};
}

void MainWindow::setControlText(int id, const Text& text) {
    if (id == ControlId::InputArea) {
        inputArea_->setContent(text);
    } else if (id == ControlId::OutputArea) {
        outputArea_->setContent(text);
    } else if (TextField* field = textField(id)) {
        field->setContent(text);
    }
}

int MainWindow::sliderPosition() const {
    return widthSlider_->value();
}

void MainWindow::setTitleText(const Text& text) {
    setWindowTitle(toPlainUnicode(text));
}

QWidget* MainWindow::control(int id) const {
    switch (id) {
    case ControlId::InputArea:
        return inputArea_;
    case ControlId::OutputArea:
        return outputArea_;
    case ControlId::WidthSlider:
        return widthSlider_;
    default:
        return textField(id);
    }
}

int MainWindow::controlId(const QWidget* widget) const {
    if (widget == nullptr) {
        return -1;
    }
    if (widget == inputArea_) {
        return ControlId::InputArea;
    }
    if (widget == outputArea_) {
        return ControlId::OutputArea;
    }
    if (widget == widthSlider_) {
        return ControlId::WidthSlider;
    }
    if (widget == substitutionField_) {
        return ControlId::SubstitutionField;
    }
    const auto cell = std::find(cells_.begin(), cells_.end(), widget);
    return cell == cells_.end() ? -1 : static_cast<int>(cell - cells_.begin());
}

int MainWindow::focusedControl() const {
    return controlId(focusWidget());
}

void MainWindow::applyEditAction(int id, EditAction action) {
    if (id == ControlId::InputArea || id == ControlId::OutputArea) {
        applyEditActionTo(*(id == ControlId::InputArea ? inputArea_ : outputArea_), action);
    } else if (TextField* field = textField(id)) {
        applyEditActionTo(*field, action);
    }
    // The slider has no text to edit.
}

QPoint MainWindow::centredPosition(QSize frameSize, QRect screen) {
    const int width = std::min(frameSize.width(), screen.width());
    const int height = std::min(frameSize.height(), screen.height());
    return {screen.x() + (screen.width() - width) / 2, screen.y() + (screen.height() - height) / 2};
}

void MainWindow::centreOnPrimaryScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    move(centredPosition(frameGeometry().size(), screen->geometry()));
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
