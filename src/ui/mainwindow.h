// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controlids.h"
#include "core/controls.h"
#include "core/text.h"
#include "ui/commandid.h"
#include "widgets/textcontrol.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <map>
#include <optional>

class QSlider;
class QMenu;

namespace velmora {

class TextArea;

// The one window: two text areas, the width slider, the substitution field, the grid of
// 256 cells and the four menus. Other code reaches it only through its control operations;
// what the user does comes out as signals that the event loop queues.
class MainWindow : public QMainWindow, public Controls {
    Q_OBJECT

public:
    static constexpr int ClientWidth = 1000;
    static constexpr int ClientHeight = 640;

    explicit MainWindow(QWidget* parent = nullptr);

    [[nodiscard]] Text controlText(ControlId id) const override;
    void setControlText(ControlId id, const Text& text) override;
    [[nodiscard]] int sliderPosition() const override;
    void setTitleText(const Text& text);
    // The id of the control with the keyboard focus, none when no control has it.
    [[nodiscard]] std::optional<ControlId> focusedControl() const;
    void applyEditAction(ControlId id, EditAction action);

    // The id of `widget` when it is one of the controls, else none.
    [[nodiscard]] std::optional<ControlId> controlId(const QWidget* widget) const;
    // The input or the output area, for passes that read its Text without a copy; else nullptr.
    [[nodiscard]] TextArea* textArea(ControlId id) const;

    // The controls before the cells in focus order.
    static constexpr std::array<ControlId, 4> LeadingControls{
        ControlId::InputArea, ControlId::OutputArea, ControlId::WidthSlider,
        ControlId::SubstitutionField};
    using FocusOrder = std::array<QWidget*, LeadingControls.size() + ControlId::CellCount>;
    // The controls in focus order: input, output, slider, substitution field, cells 0 to 255.
    [[nodiscard]] const FocusOrder& focusOrder() const { return focusOrder_; }

    // Centres the window by the frame known so far; it is centred again once the window
    // manager has added the frame.
    void centreOnPrimaryScreen();

signals:
    // A user's action on control `id`; `textChanged` when it changed the text.
    void controlEvent(ControlId id, bool textChanged);
    void menuCommand(CommandId command);
    void closeRequested();
    void filesDropped(const QStringList& paths);
    // A text area refused the user's paste, typing or input method's text as too large to hold.
    void insertionRefused();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createTextAreas(QWidget* area);
    void createSlider(QWidget* area);
    void createSubstitutionField(QWidget* area);
    void createMenus();
    QMenu* addMenu(const QString& title);
    void addCommand(QMenu* menu, const QString& text, CommandId command);
    void createCells(QWidget* area);
    void watchFocus(QWidget* control);
    // Enters control `id` in the table of controls; `text` is null for the slider.
    void addControl(ControlId id, QWidget* widget, TextControl* text);
    [[nodiscard]] TextControl* textControl(ControlId id) const;

    // Every control by its id.
    struct Control {
        QWidget* widget = nullptr;
        TextControl* text = nullptr;
    };
    std::map<ControlId, Control> controls_;
    QSlider* widthSlider_ = nullptr;
    FocusOrder focusOrder_{};
};

} // namespace velmora
