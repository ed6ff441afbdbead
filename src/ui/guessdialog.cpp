// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guessdialog.h"

#include "ui/framecentring.h"
#include "ui/windowframe.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>

namespace velmora {

namespace {

// The output area's 8 points are too small to compare texts at a glance.
constexpr qreal ReadablePointSize = 11;
// With the confidence column this takes 430 of the list's 670 pixels; the texts get what remains.
constexpr int ChainColumnWidth = 330;
constexpr int ConfidenceColumnWidth = 100;
// The preview pane reads its text back from this column, so the number must match the order of the
// header labels.
constexpr int TextColumn = 2;

// Only ever enlarges: 8 points become 11, 14 stay 14. A font sized in pixels reports -1 points and
// therefore gets 11 too.
QFont readable(QFont font) {
    if (font.pointSizeF() < ReadablePointSize) {
        font.setPointSizeF(ReadablePointSize);
    }
    return font;
}

QString sourceName(GuessSourceKind kind) {
    return kind == GuessSourceKind::Clipboard ? QStringLiteral("буфер обмена")
                                              : QStringLiteral("поле ввода");
}

// What choosing the row does besides what its chain says.
QString effectOf(const GuessOffer& offer, GuessSourceKind source) {
    // False for a chain through UTF-8 and for a repair by lines alike; both end in new text in the
    // input area and the Simple preset.
    if (!offer.fillsTable) {
        return QStringLiteral("Не таблица: текст в поле ввода, «Простой набор»");
    }
    if (source == GuessSourceKind::Clipboard) {
        return QStringLiteral("Заполнит таблицу и поле ввода");
    }
    return QStringLiteral("Заполнит таблицу");
}

void addLabel(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
}

} // namespace

// Needs a question with at least one source, since showSource(0) indexes the list directly;
// guessTable returns NoText before asking about an empty one. showSource must come last: it fills
// the panes and relies on the list's connections to update the preview.
GuessDialog::GuessDialog(GuessQuestion& question, const QFont& textFont, QWidget* parent)
    : QDialog(parent, Qt::Dialog | CloseOnlyFrame), question_(question),
      textFont_(readable(textFont)), original_(new QPlainTextEdit(this)),
      candidates_(new QTreeWidget(this)), preview_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("guessDialog"));
    setWindowTitle(QStringLiteral("Подбор таблицы"));
    setFixedSize(Width, Height);
    // Centred on the screen by its frame, as the window and the split dialog are.
    new FrameCentring(*this);

    createSourceButtons();
    createOriginalPane();
    createCandidateList();
    createButtons();
    showSource(0);
}

void GuessDialog::createOriginalPane() {
    addLabel(this, QStringLiteral("Текст как есть"), QRect(10, 40, 260, 20));
    original_->setObjectName(QStringLiteral("originalText"));
    original_->setGeometry(10, 62, 260, 400);
    original_->setReadOnly(true);
    original_->setLineWrapMode(QPlainTextEdit::NoWrap);
    original_->setFont(textFont_);
    // Without focus the pane is skipped by Tab, and the arrow keys stay with the candidate list.
    original_->setFocusPolicy(Qt::NoFocus);
}

void GuessDialog::createCandidateList() {
    addLabel(this, QStringLiteral("Кандидаты, лучший первым"), QRect(280, 40, 670, 20));
    candidates_->setObjectName(QStringLiteral("candidateList"));
    candidates_->setGeometry(280, 62, 670, 250);
    candidates_->setColumnCount(3);
    candidates_->setHeaderLabels(
        {QStringLiteral("Цепочка"), QStringLiteral("Уверенность"), QStringLiteral("Текст")});
    candidates_->setColumnWidth(0, ChainColumnWidth);
    candidates_->setColumnWidth(1, ConfidenceColumnWidth);
    candidates_->setRootIsDecorated(false);
    // Rows differ in height: the chain's cell has at least two lines and the text's cell up to
    // four, so one height for all would cut some of them.
    candidates_->setUniformRowHeights(false);
    candidates_->setWordWrap(false);
    candidates_->setAlternatingRowColors(true);
    candidates_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The chosen candidate's first lines whole, which the list's column cuts.
    addLabel(this, QStringLiteral("Выбранный кандидат"), QRect(280, 316, 670, 20));
    preview_->setObjectName(QStringLiteral("candidatePreview"));
    preview_->setGeometry(280, 338, 670, 124);
    preview_->setReadOnly(true);
    preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview_->setFont(textFont_);
    preview_->setFocusPolicy(Qt::NoFocus);
    // The item is null when nothing is current, as after clear(), and the preview is then emptied.
    connect(candidates_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        preview_->setPlainText(item != nullptr ? item->text(TextColumn) : QString());
    });
    connect(candidates_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // applyCurrent and ask() go by the current item, so the row clicked is made current before
        // it is applied.
        candidates_->setCurrentItem(item);
        applyCurrent();
    });
}

void GuessDialog::createButtons() {
    auto* apply = new QPushButton(QStringLiteral("Применить"), this);
    apply->setObjectName(QStringLiteral("applyButton"));
    apply->setGeometry(750, 478, 95, 30);
    // Enter applies the current row unless another push button has the focus.
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, &GuessDialog::applyCurrent);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setGeometry(855, 478, 95, 30);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void GuessDialog::createSourceButtons() {
    addLabel(this, QStringLiteral("Источник:"), QRect(10, 10, 80, 22));
    auto* group = new QButtonGroup(this);
    const auto& sources = question_.sources();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // The group id set below is the source's index, which the toggle handler passes on to
        // showSource. The first button stands at x = 90, the second at 90 + 170 = 260.
        auto* button = new QRadioButton(sourceName(sources[i].kind), this);
        button->setObjectName(sources[i].kind == GuessSourceKind::Clipboard
                                  ? QStringLiteral("sourceClipboard")
                                  : QStringLiteral("sourceInput"));
        button->setGeometry(90 + 170 * static_cast<int>(i), 10, 160, 22);
        // Checked before the group's signal is connected: at this point the list has no columns or
        // handlers yet, and the constructor shows source 0 itself once they exist.
        button->setChecked(i == 0);
        group->addButton(button, static_cast<int>(i));
    }
    // Switching sources toggles two buttons, one off and one on. Acting only on the one switched
    // on loads the new source once.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            showSource(static_cast<std::size_t>(id));
        }
    });
}

void GuessDialog::showSource(std::size_t source) {
    // Remembered for ask(), which pairs it with the chosen row.
    source_ = source;
    const GuessSourceKind kind = question_.sources()[source].kind;
    original_->setPlainText(originalPreview(question_.sources()[source]));
    candidates_->clear();
    // Rows are added in the order of the offers, without sorting or skipping, so a row number is
    // also the offer's index. ask() depends on that.
    for (const GuessOffer& offer : question_.offers(source)) {
        auto* item = new QTreeWidgetItem(candidates_);
        // A chain of two mix-ups takes a line for each.
        QString chain = offer.description;
        chain.replace(QStringLiteral(", "), QStringLiteral(",\n"));
        item->setText(0, chain + QLatin1Char('\n') + effectOf(offer, kind));
        item->setToolTip(0, offer.description);
        item->setText(1, offer.confidence);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(TextColumn, offer.preview);
        item->setFont(TextColumn, textFont_);
    }
    // Making the first row current also fills the preview through currentItemChanged. With no
    // offers nothing is current, and applyCurrent then leaves the dialog open.
    if (candidates_->topLevelItemCount() > 0) {
        candidates_->setCurrentItem(candidates_->topLevelItem(0));
    }
    candidates_->setFocus();
}

void GuessDialog::applyCurrent() {
    if (candidates_->currentItem() != nullptr) {
        accept();
    }
}

std::optional<GuessChoice> GuessDialog::ask() {
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The items outlive the closing of the dialog, so the row can still be read here.
    // indexOfTopLevelItem gives -1 for no item; max keeps that from turning into a huge unsigned
    // index.
    const int row = candidates_->indexOfTopLevelItem(candidates_->currentItem());
    return GuessChoice{source_, static_cast<std::size_t>(std::max(row, 0))};
}

} // namespace velmora
