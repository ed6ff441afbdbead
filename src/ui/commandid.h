// SPDX-License-Identifier: GPL-3.0-or-later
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
    // "Подбор" > "Подобрать таблицу...": the mix-up guesser.
    GuessTable = 14,
};

// The object name of the menu entry of `command`, after what the command does.
[[nodiscard]] constexpr const char* actionName(CommandId command) {
    switch (command) {
    case CommandId::SaveSet:
        return "actionSaveSet";
    case CommandId::OpenSet:
        return "actionOpenSet";
    case CommandId::ExitCommand:
        return "actionExit";
    case CommandId::ApplySubstitution:
        return "actionApplySubstitution";
    case CommandId::SimpleSet:
        return "actionSimpleSet";
    case CommandId::RemoveControlCodes:
        return "actionRemoveControlCodes";
    case CommandId::RemoveControlCodesKeepBreaks:
        return "actionRemoveControlCodesKeepBreaks";
    case CommandId::LayoutUpper:
        return "actionLayoutUpper";
    case CommandId::LayoutLower:
        return "actionLayoutLower";
    case CommandId::SplitLines:
        return "actionSplitLines";
    case CommandId::PasteCommand:
        return "actionPaste";
    case CommandId::CutCommand:
        return "actionCut";
    case CommandId::CopyCommand:
        return "actionCopy";
    case CommandId::SelectAllCommand:
        return "actionSelectAll";
    case CommandId::GuessTable:
        return "actionGuessTable";
    }
    return "";
}

} // namespace velmora
