// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/textarea.h"

#include "widgets/textmapping.h"
#include "widgets/typedinput.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

namespace {

// How many revisions unchangedSince reaches back over: the conversion asks after every pass, a
// few keys at most after the last.
constexpr std::size_t KeptRevisions = 64;

} // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
    // Files dropped on the area belong to the window.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    connect(document(), &QTextDocument::contentsChange, this, &TextArea::patchContent);
    // Sent after the layout has taken in the change.
    connect(document(), &QTextDocument::contentsChanged, this, &TextArea::publishLineCount);
    connect(this, &QPlainTextEdit::textChanged, this, &TextArea::noteTextChange);
    // Actions are the user's own: clicks, drags and the wheel. The value also changes without
    // them (a page click moves it with the bar's signals blocked) and with every program write.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &TextArea::scrolled);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, &TextArea::scrolled);
}

Text TextArea::content() const {
    return cachedContent();
}

const Text& TextArea::contentView() const {
    return cachedContent();
}

const Text& TextArea::cachedContent() const {
    if (!contentKnown_) {
        DocumentReading reading = fromAreaDocument(document()->toRawText());
        content_ = std::move(reading.text);
        documentExact_ = reading.exact;
        contentKnown_ = true;
        index_.reset();
    }
    return content_;
}

const DocumentIndex& TextArea::index() const {
    if (!index_) {
        index_.emplace(cachedContent().view());
    }
    return *index_;
}

void TextArea::noteRevision(UnchangedEnds ends) {
    ++revision_;
    recentRevisions_.push_back({revision_, ends});
    if (recentRevisions_.size() > KeptRevisions) {
        recentRevisions_.pop_front();
    }
}

std::optional<UnchangedEnds> TextArea::unchangedSince(std::uint64_t revision) const {
    if (revision == revision_) {
        return UnchangedEnds{cachedContent().size(), 0};
    }
    if (revision > revision_ || recentRevisions_.empty() ||
        recentRevisions_.front().number > revision + 1) {
        return std::nullopt;
    }
    // What each step left of the one before, it left of every earlier Text too.
    UnchangedEnds kept{cachedContent().size(), cachedContent().size()};
    for (const Revision& step : recentRevisions_) {
        if (step.number > revision) {
            kept.prefix = std::min(kept.prefix, step.kept.prefix);
            kept.suffix = std::min(kept.suffix, step.kept.suffix);
        }
    }
    return kept;
}

void TextArea::setContent(const Text& text) {
    if (cachedContent() == text) {
        return;
    }
    writeDocument(text);
    // Typing and small pastes then move bytes within the buffer instead of building a new one,
    // whose fresh pages the system would have to hand out again.
    content_.assignKeepingRoom(text);
}

void TextArea::setContent(Text&& text) {
    if (cachedContent() == text) {
        return;
    }
    writeDocument(text);
    content_ = std::move(text);
}

void TextArea::exchangeContent(Text& text) {
    if (cachedContent() == text) {
        return;
    }
    writeDocument(text);
    std::swap(content_, text);
}

void TextArea::exchangeContent(Text& text, UnchangedEnds known) {
    const std::string_view held = cachedContent().view();
    const std::string_view given = text.view();
    const auto middle = [&known](std::string_view bytes) {
        return bytes.substr(known.prefix, bytes.size() - known.prefix - known.suffix);
    };
    if (held.size() == given.size() && middle(held) == middle(given)) {
        return;
    }
    writeDocument(text, known);
    std::swap(content_, text);
}

void TextArea::writeDocument(const Text& text, UnchangedEnds known) {
    QTextDocument* const doc = document();
    const int documentLength = doc->characterCount() - 1;
    // Only a document that is exactly its Text maps Text offsets onto document positions.
    const DocumentView view{documentLength,
                            [doc](int position) { return doc->characterAt(position).unicode(); }};
    const DocumentEdit edit =
        documentExact_ ? documentEdit(content_, text, view, index(), known)
                       : DocumentEdit{0, documentLength, toAreaDocument(text), UnchangedEnds{}};
    const bool wholeDocument = edit.start == 0 && edit.end == documentLength;

    const QScopedValueRollback<bool> writing(writing_, true);
    // While undo is on Qt records every edit, and turning it off clears the history. The user's
    // steps could not stay anyway: they hold document positions that this write moves.
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    cursor.setPosition(edit.start);
    cursor.setPosition(edit.end, QTextCursor::KeepAnchor);
    if (edit.replacement.isEmpty()) {
        cursor.removeSelectedText();
    } else {
        cursor.insertText(edit.replacement);
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(true);
    // Text inserted at the caret pushes it along; a new text is read from its beginning.
    if (wholeDocument) {
        moveCursor(QTextCursor::Start);
    }

    const std::size_t kept = edit.bytes.prefix + edit.bytes.suffix;
    if (documentExact_ && index_) {
        index_->replace(text.view(), edit.bytes.prefix, content_.size() - kept, text.size() - kept);
    } else {
        index_.emplace(text.view());
    }
    contentKnown_ = true;
    documentExact_ = true;
    noteRevision(edit.bytes);
}

void TextArea::pasteFromClipboard() {
    paste();
}

void TextArea::cutToClipboard() {
    cut();
}

void TextArea::copyToClipboard() {
    copy();
}

void TextArea::selectEverything() {
    selectAll();
}

QMimeData* TextArea::createMimeDataFromSelection() const {
    const Text selected = fromAreaDocument(textCursor().selectedText()).text;
    auto mime = std::make_unique<QMimeData>();
    mime->setText(toClipboardText(selected));
    return mime.release();
}

void TextArea::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) {
        return;
    }
    const Text pasted = fromTypedText(source->text());
    if (pasted.empty() || !admitsInsertion(pasted.size())) {
        return;
    }
    const QString inserted = toAreaDocument(pasted);
    // Inserted as Qt's own paste inserts, so that undo groups it the same way.
    QTextCursor cursor = textCursor();
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(inserted));
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool TextArea::admitsInsertion(std::size_t insertedBytes) {
    const auto fitsBeside = [this, insertedBytes](std::size_t kept) {
        return kept <= maxContentSize_ && insertedBytes <= maxContentSize_ - kept;
    };
    // A document character shows at most two bytes, a CR LF: an insertion into a text far from
    // the bound reads neither the document nor the selection, which a large one would copy.
    const auto documentLength = static_cast<std::size_t>(document()->characterCount() - 1);
    if (fitsBeside(contentKnown_ ? content_.size() : 2 * documentLength)) {
        return true;
    }
    const std::size_t held = cachedContent().size();
    const bool fits = fitsBeside(held) || fitsBeside(held - std::min(held, selectedBytes()));
    if (!fits) {
        emit insertionRefused();
    }
    return fits;
}

std::size_t TextArea::selectedBytes() const {
    const QTextCursor cursor = textCursor();
    return cursor.hasSelection() ? fromAreaDocument(cursor.selectedText()).text.size() : 0;
}

void TextArea::keyPressEvent(QKeyEvent* event) {
    // A refused key is taken, so that nothing else acts on it.
    if (const std::size_t typed = bytesTypedIntoArea(*event);
        typed > 0 && !admitsInsertion(typed)) {
        event->accept();
        return;
    }
    // Shift+Enter would insert a line separator, a lone LF: every typed line break is CR LF.
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent enter(event->type(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                        event->isAutoRepeat(), event->count());
        QPlainTextEdit::keyPressEvent(&enter);
        event->setAccepted(enter.isAccepted());
        return;
    }
    const bool backspace = event->key() == Qt::Key_Backspace &&
                           (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
    if ((backspace || event->matches(QKeySequence::Delete)) && deleteAtMark(backspace)) {
        event->accept();
        return;
    }
    handleRetyped(event, typedIntoArea(event->text()),
                  [this](QKeyEvent* typed) { QPlainTextEdit::keyPressEvent(typed); });
}

bool TextArea::deleteAtMark(bool backward) {
    QTextCursor cursor = textCursor();
    const QTextDocument* doc = document();
    const int documentLength = doc->characterCount() - 1;
    // The character that Backspace or Delete takes.
    const int at = backward ? cursor.position() - 1 : cursor.position();
    if (cursor.hasSelection() || at < 0 || at >= documentLength) {
        return false;
    }
    const auto isMark = [](QChar ch) {
        return ch == QChar(u'\u240A') || ch == QChar(u'\u240D') || ch == QChar(ContinuationMark);
    };
    const auto isBreak = [](QChar ch) {
        return ch == QChar(ParagraphSeparator) || ch == QChar(LineSeparator);
    };
    int from = at;
    if (isBreak(doc->characterAt(at)) && at > 0 && isMark(doc->characterAt(at - 1))) {
        from = at - 1;
    } else if (!isMark(doc->characterAt(at)) || !isBreak(doc->characterAt(at + 1))) {
        return false;
    }
    int to = from + 2;
    // A continuation stands for no byte: the key takes the byte beyond it.
    if (doc->characterAt(from) == QChar(ContinuationMark)) {
        if (backward && from > 0 && !isBreak(doc->characterAt(from - 1))) {
            from -= 1;
            to = from + 1;
        } else if (!backward && to < documentLength && !isBreak(doc->characterAt(to))) {
            from = to;
            to += 1;
        } else {
            return false;
        }
    }
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    return true;
}

void TextArea::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        doubleClick_ = DoubleClick{event->timestamp(), event->position().toPoint()};
    }
}

void TextArea::mousePressEvent(QMouseEvent* event) {
    const std::optional<DoubleClick> doubleClick = std::exchange(doubleClick_, std::nullopt);
    tripleClickLine_.reset();
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !doubleClick ||
        (point - doubleClick->point).manhattanLength() >= QApplication::startDragDistance()) {
        QPlainTextEdit::mousePressEvent(event);
        return;
    }
    // Timed by the events' own timestamps, as Qt pairs two clicks into a double click, so that
    // a slow pass of the program neither makes nor breaks a triple click.
    const bool tripleClick = event->timestamp() - doubleClick->timestamp <
                             static_cast<quint64>(QApplication::doubleClickInterval());
    if (tripleClick) {
        // On the double click's word Qt would take the press for the start of a drag, whose
        // release clears the selection: without one the press only places the cursor, or
        // makes Qt's own triple click, which the line replaces.
        setTextCursor(cursorForPosition(point));
        QPlainTextEdit::mousePressEvent(event);
        const int position = cursorForPosition(point).position();
        tripleClickLine_ = std::make_pair(shownLineStart(position), shownLineEnd(position));
        selectLinesTo(position);
        return;
    }
    // Qt times a triple click of its own from when it handled the double click and may still
    // take this press for one: a first pass ends that, the second is the plain press.
    const QTextCursor before = textCursor();
    QPlainTextEdit::mousePressEvent(event);
    setTextCursor(before);
    QPlainTextEdit::mousePressEvent(event);
}

void TextArea::mouseMoveEvent(QMouseEvent* event) {
    // Qt would go on selecting whole blocks from the block of the triple click.
    if (tripleClickLine_ && (event->buttons() & Qt::LeftButton) != 0) {
        selectLinesTo(cursorForPosition(event->position().toPoint()).position());
        return;
    }
    QPlainTextEdit::mouseMoveEvent(event);
}

void TextArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        tripleClickLine_.reset();
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

void TextArea::selectLinesTo(int position) {
    const auto [firstStart, firstEnd] = *tripleClickLine_;
    QTextCursor cursor = textCursor();
    if (position >= firstStart) {
        cursor.setPosition(firstStart);
        cursor.setPosition(std::max(firstEnd, shownLineEnd(position)), QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(firstEnd);
        cursor.setPosition(shownLineStart(position), QTextCursor::KeepAnchor);
    }
    setTextCursor(cursor);
}

bool TextArea::continuesAfter(const QTextBlock& block) const {
    return block.isValid() && block.next().isValid() &&
           document()->characterAt(block.position() + block.length() - 2) == ContinuationMark;
}

int TextArea::shownLineStart(int position) const {
    QTextBlock block = document()->findBlock(position);
    int offset = position - block.position();
    for (;;) {
        const int separator =
            offset > 0 ? static_cast<int>(block.text().lastIndexOf(LineSeparator, offset - 1)) : -1;
        if (separator >= 0) {
            return block.position() + separator + 1;
        }
        if (!continuesAfter(block.previous())) {
            return block.position();
        }
        block = block.previous();
        offset = block.length() - 1;
    }
}

int TextArea::shownLineEnd(int position) const {
    const int documentLength = document()->characterCount() - 1;
    QTextBlock block = document()->findBlock(position);
    int offset = position - block.position();
    for (;;) {
        const int separator = static_cast<int>(block.text().indexOf(LineSeparator, offset));
        if (separator >= 0) {
            return block.position() + separator + 1;
        }
        if (!continuesAfter(block)) {
            return std::min(block.position() + block.length(), documentLength);
        }
        block = block.next();
        offset = 0;
    }
}

void TextArea::inputMethodEvent(QInputMethodEvent* event) {
    // Counted as replacing the selection alone: text the input method also replaces around the
    // caret could only make room.
    const std::size_t committed = fromTypedText(event->commitString()).size();
    if (committed > 0 && !admitsInsertion(committed)) {
        // A composition the area shows goes on, or ends, as the input method asks.
        if (event->preeditString() != textCursor().block().layout()->preeditAreaText()) {
            QInputMethodEvent composing(event->preeditString(), event->attributes());
            QPlainTextEdit::inputMethodEvent(&composing);
        }
        event->accept();
        return;
    }
    handleRetyped(event, typedIntoArea(event->commitString()),
                  [this](QInputMethodEvent* typed) { QPlainTextEdit::inputMethodEvent(typed); });
}

void TextArea::noteTextChange() {
    if (writing_) {
        return;
    }
    emit userEdited();
}

void TextArea::patchContent(int position, int charsRemoved, int charsAdded) {
    countShownLines(position, charsAdded);
    if (writing_) {
        return;
    }
    if (!contentKnown_ || !documentExact_) {
        noteRevision({});
        contentKnown_ = false;
        return;
    }
    // A user's edit of a large text touches a few lines: the cached Text takes the same change
    // instead of the whole document being read again. In an exact document every block begins a
    // line or goes on with one, so the blocks the edit touched are read again from the document
    // and put in place of the bytes that the same stretch of the document showed before. A line
    // that goes on in other blocks is left to a full read: an edit in it moves the bytes of all
    // its later blocks.
    const QTextDocument* doc = document();
    const int documentLength = doc->characterCount() - 1;
    const QTextBlock first = doc->findBlock(position);
    const QTextBlock last = doc->findBlock(std::min(position + charsAdded, documentLength));
    if (!first.isValid() || !last.isValid() || continuesAfter(first.previous()) ||
        continuesAfter(last)) {
        noteRevision({});
        contentKnown_ = false;
        return;
    }
    const int from = first.position();
    const int to = std::min(last.position() + last.length(), documentLength);
    QTextCursor added(document());
    added.setPosition(from);
    added.setPosition(to, QTextCursor::KeepAnchor);
    const DocumentReading reading = fromAreaDocument(added.selectedText());

    // What follows the edit is as it was, so the stretch ended as far before it.
    const std::string_view before = content_.view();
    const std::size_t start = index().byteAt(before, static_cast<std::size_t>(from));
    const std::size_t end =
        start + byteAtPosition(before.substr(start),
                               static_cast<std::size_t>(to - charsAdded + charsRemoved - from));
    const std::size_t suffix = before.size() - end;
    content_.replace(start, end - start, reading.text);
    index_->replace(content_.view(), start, end - start, reading.text.size());
    noteRevision({start, suffix});
    const std::size_t insertedEnd = start + reading.text.size();
    // A lone CR and an LF that meet at an edge of the edit are one line end of the Text, while
    // the document keeps two breaks for them.
    documentExact_ = reading.exact && !joinsLineBreakAt(content_.view(), start) &&
                     !joinsLineBreakAt(content_.view(), insertedEnd);
}

void TextArea::countShownLines(int position, int charsAdded) {
    // Qt counts a block as one line until it lays the block out, which it does only for the
    // blocks it shows: the scroll bar would count a block of short lines as one line.
    QTextDocument* const doc = document();
    const int lineCountBefore = doc->lineCount();
    const QTextBlock last =
        doc->findBlock(std::min(position + charsAdded, doc->characterCount() - 1));
    for (QTextBlock block = doc->findBlock(position); block.isValid(); block = block.next()) {
        const QString shown = block.text();
        const int lines =
            1 + static_cast<int>(std::count(shown.cbegin(), shown.cend(), QChar(LineSeparator)));
        // Each change of the count updates Qt's tree of blocks; most blocks hold one line.
        if (block.lineCount() != lines) {
            block.setLineCount(lines);
        }
        if (block == last) {
            break;
        }
    }
    lineCountChanged_ = lineCountChanged_ || doc->lineCount() != lineCountBefore;
}

void TextArea::publishLineCount() {
    // The layout tells the scroll bars of a new size only when the number of blocks changes or
    // when a block it lays out again has a new number of lines, which it no longer finds.
    if (!std::exchange(lineCountChanged_, false)) {
        return;
    }
    QAbstractTextDocumentLayout* const layout = document()->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());
}

} // namespace velmora
