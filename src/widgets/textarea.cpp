#include "widgets/textarea.h"

#include "widgets/documentedit.h"
#include "widgets/textmapping.h"
#include "widgets/typedinput.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <memory>
#include <string>

namespace velmora {

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
    // Files dropped on the area belong to the window.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    connect(document(), &QTextDocument::contentsChange, this, &TextArea::patchContent);
    connect(this, &QPlainTextEdit::textChanged, this, &TextArea::noteTextChange);
    // Actions are the user's own: clicks, drags and the wheel. The value also changes without
    // them (a page click moves it with the bar's signals blocked) and with every program write.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &TextArea::scrolled);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, &TextArea::scrolled);
}

Text TextArea::content() const {
    return cachedContent();
}

const Text& TextArea::cachedContent() const {
    if (!contentKnown_) {
        DocumentReading reading = fromAreaDocument(document()->toRawText());
        content_ = std::move(reading.text);
        documentExact_ = reading.exact;
        contentKnown_ = true;
    }
    return content_;
}

void TextArea::setContent(const Text& text) {
    if (cachedContent() == text) {
        return;
    }
    QTextDocument* const doc = document();
    const int documentLength = doc->characterCount() - 1;
    // Only a document that is exactly its Text maps Text offsets onto document positions.
    const DocumentEdit edit = documentExact_
                                  ? documentEdit(content_, text)
                                  : DocumentEdit{0, documentLength, toAreaDocument(text)};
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

    content_ = text;
    contentKnown_ = true;
    documentExact_ = true;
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
    const QString inserted = toAreaDocument(fromTypedText(source->text()));
    if (inserted.isEmpty()) {
        return;
    }
    // Inserted as Qt's own paste inserts, so that undo groups it the same way.
    QTextCursor cursor = textCursor();
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(inserted));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TextArea::keyPressEvent(QKeyEvent* event) {
    // Shift+Enter would insert a line separator, a lone LF: every typed line break is CR LF.
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent enter(event->type(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                        event->isAutoRepeat(), event->count());
        QPlainTextEdit::keyPressEvent(&enter);
        event->setAccepted(enter.isAccepted());
        return;
    }
    handleRetyped(event, typedIntoArea(event->text()),
                  [this](QKeyEvent* typed) { QPlainTextEdit::keyPressEvent(typed); });
}

void TextArea::inputMethodEvent(QInputMethodEvent* event) {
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
    if (writing_ || !contentKnown_) {
        return;
    }
    if (!documentExact_) {
        contentKnown_ = false;
        return;
    }
    // A user's edit of a large text touches a few characters: the cached Text takes the same
    // change instead of the whole document being read again. In an exact document every
    // paragraph break before a position is the two bytes CR LF.
    const QTextDocument* doc = document();
    const std::string& before = content_.bytes();
    const auto start = static_cast<std::size_t>(position) +
                       static_cast<std::size_t>(doc->findBlock(position).blockNumber());
    const std::size_t end = textOffsetAfter(before, std::min(start, before.size()), charsRemoved);
    const int documentLength = doc->characterCount() - 1;
    QTextCursor added(document());
    added.setPosition(std::min(position, documentLength));
    added.setPosition(std::min(position + charsAdded, documentLength), QTextCursor::KeepAnchor);
    const DocumentReading reading = fromAreaDocument(added.selectedText());
    if (start > before.size() || !reading.exact) {
        contentKnown_ = false;
        return;
    }
    std::string after;
    after.reserve(before.size() - (end - start) + reading.text.size());
    after.append(before, 0, start).append(reading.text.bytes()).append(before, end);
    const std::size_t insertedEnd = start + reading.text.size();
    // Every character but a paragraph break is one byte; a break is two.
    const auto expectedSize =
        static_cast<std::size_t>(documentLength) + static_cast<std::size_t>(doc->blockCount() - 1);
    if (joinsLineBreakAt(after, start) || joinsLineBreakAt(after, insertedEnd) ||
        after.size() != expectedSize) {
        contentKnown_ = false;
        return;
    }
    content_ = Text::fromTrustedBytes(std::move(after));
}

} // namespace velmora
