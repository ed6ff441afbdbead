#pragma once

namespace velmora {

// The commands of the menu entries, by their ids.
enum class CommandId {
    SaveSet = 0,
    OpenSet = 1,
    ExitCommand = 2,
    ApplySubstitution = 3,
    SimpleSet = 4,
    RemoveControlCodes = 5,
    RemoveControlCodesKeepBreaks = 6,
    LayoutUpper = 7,
    LayoutLower = 8,
    SplitLines = 9,
    PasteCommand = 10,
    CutCommand = 11,
    CopyCommand = 12,
    SelectAllCommand = 13,
};

// The edit actions that commands 10 to 13 apply to the focused control.
enum class EditAction { Paste, Cut, Copy, SelectAll };

} // namespace velmora
