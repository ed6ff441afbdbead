// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"
#include "core/texttoolarge.h"
#include "widgets/documentedit.h"
#include "widgets/documentindex.h"
#include "widgets/textcontrol.h"

#include <QPlainTextEdit>
#include <QPoint>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

class QInputMethodEvent;
class QKeyEvent;
class QMimeData;
class QMouseEvent;
class QTextBlock;

namespace velmora {

// A multi-line text area holding a Text byte for byte: no wrapping, both scroll bars as needed,
// Tab moves the focus, a typed line break is CR LF. How bytes show is textmapping's rule.
class TextArea : public QPlainTextEdit, public TextControl {
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);

    // The exact Text the area holds.
    [[nodiscard]] Text content() const override;
    // The same Text without a copy, valid until the area changes.
    [[nodiscard]] const Text& contentView() const;
    // Changes whenever the Text may have changed, by the user or the program; equal revisions
    // mean an equal Text.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }
    // The program's own write: raises no userEdited and is no step of the undo history. An equal
    // Text leaves the area untouched (selection, scroll position, undo history); otherwise only the
    // stretch that differs is rewritten, and the undo history is cleared.
    void setContent(const Text& text) override;
    void setContent(Text&& text);
    // setContent that hands the Text it held back in `text`, so that the caller can build the
    // next Text in its buffer. An equal Text leaves both the area and `text` as they are.
    void exchangeContent(Text& text);
    // The same, for a Text the caller knows shares `known` ends with the one the area holds:
    // only the stretch between them is compared and written, with no pass over the whole Text.
    void exchangeContent(Text& text, UnchangedEnds known);
    // The ends that the Text of `revision` and the Text the area holds now share, as far as the
    // area's recent edits tell; none when they reach back past what the area kept.
    [[nodiscard]] std::optional<UnchangedEnds> unchangedSince(std::uint64_t revision) const;

    // The longest Text the user's paste, typing or input method may make; MaxShownTextSize
    // unless set.
    void setMaxContentSize(std::size_t size) { maxContentSize_ = size; }

    // The edit actions as the area does them for the user.
    void pasteFromClipboard();
    void cutToClipboard();
    void copyToClipboard();
    void selectEverything();
    void applyEditAction(EditAction action) override { dispatchEditAction(*this, action); }

signals:
    // Every change of the text made by the user: typing, deleting, paste, cut, undo and redo.
    void userEdited();
    // The user scrolled with either scroll bar or the wheel.
    void scrolled();
    // A paste, a typed key or an input method's text would have made the Text longer than the
    // area holds: it was refused, and the area is as it was.
    void insertionRefused();

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    [[nodiscard]] const Text& cachedContent() const;
    // Whether `insertedBytes` in place of the selection leave the Text within its bound; when
    // not, raises insertionRefused.
    bool admitsInsertion(std::size_t insertedBytes);
    [[nodiscard]] std::size_t selectedBytes() const;
    // Backspace (`backward`) or Delete at the sign of a lone LF or CR, or at a continuation mark,
    // or at the break after one: takes the whole line end, or the byte beyond the continuation,
    // rather than the sign or the break alone. False where the key is left to Qt.
    bool deleteAtMark(bool backward);
    // Where the line shown at `position` begins, and where it ends after its line end: the line
    // of the Text, whatever display blocks show it.
    [[nodiscard]] int shownLineStart(int position) const;
    [[nodiscard]] int shownLineEnd(int position) const;
    // Selects the lines from the one the triple click chose to the one at `position`.
    void selectLinesTo(int position);
    // Whether the line of `block` goes on in the next block.
    [[nodiscard]] bool continuesAfter(const QTextBlock& block) const;
    // Rewrites the document into the document of `text`, which shares `known` ends with the
    // Text the area holds and which the caller then keeps.
    void writeDocument(const Text& text, UnchangedEnds known = {});
    // The index of the cached Text, counted again after a full read of the document.
    [[nodiscard]] const DocumentIndex& index() const;
    // Counts a new revision that `ends` of the Text before it are left in.
    void noteRevision(UnchangedEnds ends);
    void noteTextChange();
    // Brings the cached Text up to date after the user changed document positions
    // [position, position + charsRemoved) into charsAdded new characters.
    void patchContent(int position, int charsRemoved, int charsAdded);
    // Gives each block from the one holding `position` to the one holding position + charsAdded
    // the number of lines it shows.
    void countShownLines(int position, int charsAdded);
    // Tells the scroll bars of a number of lines that countShownLines changed.
    void publishLineCount();

    // The Text of the document, patched after a user's edit and read again only when the edit
    // cannot be mapped onto it.
    mutable Text content_;
    mutable bool contentKnown_ = true;
    // Whether the document is exactly toAreaDocument(content_), so that Text offsets map onto
    // document positions.
    mutable bool documentExact_ = true;
    // Where content_'s bytes stand in the document, while documentExact_; none until needed after
    // a full read.
    mutable std::optional<DocumentIndex> index_ = DocumentIndex();
    // The ends each recent revision left of the Text of the revision before it, the newest last.
    struct Revision {
        std::uint64_t number = 0;
        UnchangedEnds kept;
    };
    std::deque<Revision> recentRevisions_;
    bool writing_ = false;
    std::size_t maxContentSize_ = MaxShownTextSize;
    std::uint64_t revision_ = 0;
    // Whether countShownLines changed the number of lines since the scroll bars last learnt it.
    bool lineCountChanged_ = false;
    // A third click where the double click was, within the double-click interval by the
    // events' timestamps, selects a line. Qt's own would select the whole display block, which
    // holds up to LinesPerBlock short lines or a piece of a long one.
    struct DoubleClick {
        quint64 timestamp;
        QPoint point;
    };
    std::optional<DoubleClick> doubleClick_;
    // The line the triple click selected, while the button stays down to select more lines.
    std::optional<std::pair<int, int>> tripleClickLine_;
};

} // namespace velmora
