// The bar's two rows and its searches over the text.
#include "editor/qt/find_bar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Searches the text of an editor it holds by reference and replaces what it finds, with the
// editor's own cursor as the memory of where the search stands. A find starts at that cursor and
// leaves the match selected; replacing one acts on that selection, once it is seen to equal the
// wanted text, and then finds the next. Replacing all walks the document with other cursors. The
// editor must outlive the bar.
QPushButton* button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  // In a dialog, Enter would otherwise press such a button besides running the line's own search.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

FindBar::FindBar(QPlainTextEdit& text, QWidget* parent) : QWidget(parent), text(text) {
  setObjectName("barraLocalizar");
  findEdit = new QLineEdit(this);
  findEdit->setObjectName("textoLocalizar");
  findEdit->setPlaceholderText(QString::fromUtf8("Localizar"));
  replaceEdit = new QLineEdit(this);
  replaceEdit->setObjectName("textoSubstituir");
  replaceEdit->setPlaceholderText(QString::fromUtf8("Substituir por"));
  caseBox = new QCheckBox(QString::fromUtf8("Maiúsculas e minúsculas"), this);
  caseBox->setObjectName("diferenciarMaiusculas");
  status = new QLabel(this);
  status->setObjectName("situacaoLocalizar");
  QPushButton* previous = button(this, "botaoAnterior", "Anterior");
  QPushButton* next = button(this, "botaoProximo", "Próximo");
  QPushButton* close = button(this, "botaoFecharLocalizar", "Fechar");
  QPushButton* replace = button(this, "botaoSubstituir", "Substituir");
  QPushButton* all = button(this, "botaoSubstituirTudo", "Substituir tudo");

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(findEdit, 0, 0);
  layout->addWidget(previous, 0, 1);
  layout->addWidget(next, 0, 2);
  layout->addWidget(caseBox, 0, 3);
  layout->addWidget(status, 0, 4);
  layout->addWidget(close, 0, 5);
  replaceRow = new QWidget(this);
  auto* row = new QHBoxLayout(replaceRow);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(replaceEdit, 1);
  row->addWidget(replace);
  row->addWidget(all);
  row->addStretch(1);
  layout->addWidget(replaceRow, 1, 0, 1, 6);
  layout->setColumnStretch(0, 1);

  // returnPressed carries no modifiers, so Shift is read from the application's keyboard state.
  connect(findEdit, &QLineEdit::returnPressed, this,
          [this] { findNext(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
  connect(replaceEdit, &QLineEdit::returnPressed, this, [this] { replaceOne(); });
  connect(next, &QPushButton::clicked, this, [this] { findNext(); });
  connect(previous, &QPushButton::clicked, this, [this] { findNext(true); });
  connect(replace, &QPushButton::clicked, this, [this] { replaceOne(); });
  connect(all, &QPushButton::clicked, this, [this] { replaceAll(); });
  connect(close, &QPushButton::clicked, this, [this] {
    hide();
    // The constructor's parameter hides the member of the same name; this-> reaches the member
    // through the captured pointer.
    this->text.setFocus();
  });
  connect(findEdit, &QLineEdit::textChanged, status, &QLabel::clear);
  hide();
}

void FindBar::showFind(bool withReplace) {
  const QString selected = text.textCursor().selectedText();
  // selectedText parts lines by U+2029, not \n; a selection over several lines cannot fit the
  // one-line field and leaves the former wanted text.
  if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
    findEdit->setText(selected);
  replaceRow->setVisible(withReplace);
  show();
  findEdit->setFocus();
  findEdit->selectAll();
}

// The selection may come from the mouse and not from findNext, so it is compared under the same
// case setting. An empty wanted text would equal an empty selection, hence the first test.
bool FindBar::selectionIsFound() const {
  const Qt::CaseSensitivity sensitivity =
      caseBox->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  return !findEdit->text().isEmpty() &&
         text.textCursor().selectedText().compare(findEdit->text(), sensitivity) == 0;
}

bool FindBar::findNext(bool backward) {
  const QString wanted = findEdit->text();
  status->clear();
  if (wanted.isEmpty()) return false;
  QTextDocument::FindFlags flags;
  if (backward) flags |= QTextDocument::FindBackward;
  if (caseBox->isChecked()) flags |= QTextDocument::FindCaseSensitively;
  // The search goes on from the selection's end, or backward from its start, so a repeat does not
  // stop at the same match.
  QTextCursor found = text.document()->find(wanted, text.textCursor(), flags);
  if (found.isNull()) {
    // Round the end of the text, once.
    QTextCursor from(text.document());
    if (backward) from.movePosition(QTextCursor::End);
    found = text.document()->find(wanted, from, flags);
  }
  if (found.isNull()) {
    status->setText(QString::fromUtf8("Não encontrado"));
    return false;
  }
  text.setTextCursor(found);
  return true;
}

void FindBar::replaceOne() {
  // insertText leaves the cursor after the new text, so findNext does not look inside it.
  if (selectionIsFound()) text.textCursor().insertText(replaceEdit->text());
  findNext();
}

int FindBar::replaceAll() {
  const QString wanted = findEdit->text();
  if (wanted.isEmpty()) return 0;
  QTextDocument::FindFlags flags;
  if (caseBox->isChecked()) flags |= QTextDocument::FindCaseSensitively;
  QTextCursor edit(text.document());
  // The block groups the edits of every cursor on this document, not just this one's.
  edit.beginEditBlock();
  int count = 0;
  // Each search resumes after the inserted text and does not go round, so the loop ends even if
  // the replacement holds the wanted text: "a" to "aa" in "aba" gives "aabaa" and a count of 2.
  for (QTextCursor found = text.document()->find(wanted, 0, flags); !found.isNull();
       found = text.document()->find(wanted, found, flags)) {
    found.insertText(replaceEdit->text());
    ++count;
  }
  edit.endEditBlock();
  status->setText(count == 1 ? QString::fromUtf8("1 substituição")
                             : QString::fromUtf8("%1 substituições").arg(count));
  return count;
}

// Esc typed in one of the fields arrives here because a key the child leaves unhandled goes on to
// its parent.
void FindBar::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    text.setFocus();
    return;
  }
  QWidget::keyPressEvent(event);
}
