// Form5: the instructions in a read-only text area that fills the window, in the system's
// fixed-width font.
#include "app/qt/instructions_window.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/instructions_text.h"
#include "base/qt/window_frame.h"

TForm5::TForm5(QWidget* parent) : QWidget(parent) {
  setObjectName("Form5");
  setWindowTitle(QString::fromUtf8("Instruções"));
  resize(clientSizeFor(696, 480));
  move(192, 116);

  QStringList lines;
  for (const char* line : instructionLines) lines << QString::fromUtf8(line);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setPlainText(lines.join('\n'));
  Memo1->setReadOnly(true);
  // Read-only, yet the text can be selected and copied with the keyboard as with the mouse.
  Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The element lines are laid out in columns by blanks: a fixed-width font keeps them lined up,
  // and long lines scroll sideways rather than wrap under the column of names.
  Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Memo1);
}
