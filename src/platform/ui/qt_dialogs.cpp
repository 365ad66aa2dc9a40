#include "platform/ui/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/db/database.h"
#include "platform/ui/largeur_lignes.h"
#include "platform/ui/piege.h"

namespace platform::ui {
namespace {

QMessageBox::StandardButton toButton(Answer a) {
  switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Ignore: return QMessageBox::Ignore;
  }
  return QMessageBox::Ok;
}

Answer fromButton(int b) {
  switch (b) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return Answer::Ok;
  }
}

QWidget* parentWindow() { return QApplication::activeWindow(); }

// A paragraph of a message takes at most this many lines: a text it quotes (typed or
// stored) is cut to that.
constexpr int kLignesParagraphe = 5;

// Lines that `texte` takes at `largeur`, broken between words, or inside a word longer
// than the line.
int nombreLignes(const QString& texte, const QFont& police, int largeur) {
  if (texte.isEmpty()) return 1;
  QTextLayout mise(texte, police);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  mise.setTextOption(option);
  mise.beginLayout();
  int n = 0;
  for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
    ligne.setLineWidth(largeur);
    ++n;
  }
  mise.endLayout();
  return n;
}

// A paragraph longer than `lignes` lines loses its middle to an ellipsis: the message's
// own words before and after a quoted text stay.
QString raccourcir(const QString& paragraphe, const QFont& police, int largeur, int lignes) {
  if (nombreLignes(paragraphe, police, largeur) <= lignes) return paragraphe;
  const QFontMetrics mesure(police);
  for (int budget = (lignes - 1) * largeur; budget > largeur; budget -= largeur / 4) {
    const QString court = mesure.elidedText(paragraphe, Qt::ElideMiddle, budget);
    if (nombreLignes(court, police, largeur) <= lignes) return court;
  }
  return mesure.elidedText(paragraphe, Qt::ElideMiddle, largeur);
}

// The text as the box shows it, never taller than the screen `ecran`: overlong paragraphs
// cut, and when there are still too many lines, the first paragraphs and the last one (the
// question, when there is one) kept with an ellipsis between. A text that fits is left as it is.
QString TexteAffichable(const QString& texte, const QFont& police, const QRect& ecran) {
  // Narrower than the box's text ever is, and room kept for its title, icon and buttons.
  const int largeur = std::max(100, std::min(ecran.width() / 2, 500) - 100);
  const int lignesMax = std::max(3, (ecran.height() - 250) / std::max(1, QFontMetrics(police).lineSpacing()));
  QStringList paragraphes = texte.split(QLatin1Char('\n'));
  QList<int> lignes;
  int total = 0;
  for (QString& p : paragraphes) {
    p = raccourcir(p, police, largeur, std::min(kLignesParagraphe, lignesMax));
    lignes << nombreLignes(p, police, largeur);
    total += lignes.back();
  }
  if (total <= lignesMax) return paragraphes.join(QLatin1Char('\n'));
  QStringList gardes;
  int prises = lignes.back() + 1;
  for (qsizetype i = 0; i + 1 < paragraphes.size() && prises + lignes[i] <= lignesMax; ++i) {
    gardes << paragraphes[i];
    prises += lignes[i];
  }
  gardes << QStringLiteral("…") << paragraphes.back();
  return gardes.join(QLatin1Char('\n'));
}

}  // namespace

std::unique_ptr<QMessageBox> QtDialogs::construireMessage(const QString& text, Icon icon, Buttons buttons,
                                                         const QString& title, std::optional<Answer> defaultAnswer) {
  auto box = std::make_unique<QMessageBox>(parentWindow());
  // A quoted text is shown as typed: markup in it is not rendered.
  box->setTextFormat(Qt::PlainText);
  box->setText(text);
  if (auto* libelle = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
    box->setText(TexteAffichable(text, libelle->font(), EcranDisponible(box.get())));
  box->setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
  switch (icon) {
    case Icon::None: box->setIcon(QMessageBox::NoIcon); break;
    case Icon::Critical: box->setIcon(QMessageBox::Critical); break;
    case Icon::Question: box->setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case Icon::Information: box->setIcon(QMessageBox::Information); break;
  }
  QMessageBox::StandardButtons set;
  switch (buttons) {
    case Buttons::Ok: set = QMessageBox::Ok; break;
    case Buttons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; break;
    case Buttons::AbortRetryIgnore: set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
  }
  box->setStandardButtons(set);
  if (defaultAnswer) box->setDefaultButton(toButton(*defaultAnswer));
  return box;
}

Answer QtDialogs::message(const QString& text, Icon icon, Buttons buttons, const QString& title,
                          std::optional<Answer> defaultAnswer) {
  platform::db::endReadTransactions();
  return fromButton(construireMessage(text, icon, buttons, title, defaultAnswer)->exec());
}

namespace {

// A button's caption without its mnemonic: "&Oui" is "Oui", "&&" one "&".
QString sansMnemonique(const QString& libelle) {
  QString r;
  for (qsizetype i = 0; i < libelle.size(); ++i) {
    if (libelle[i] == QLatin1Char('&')) {
      if (i + 1 < libelle.size() && libelle[i + 1] == QLatin1Char('&')) r += libelle[++i];
      continue;
    }
    r += libelle[i];
  }
  return r;
}

bool toucheTab(const QKeyEvent* k) {
  return (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
         !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// What makes a question deliberate. Its buttons lose their letters and no button is the
// default, so no key answers it of itself. While held, nothing reaches the box. Then a click
// on a button answers it; the answering keys and the window's close wait until the user has
// moved to a button with Tab: the keys a librarian or a scanner types for a field only ever
// reach a box that has not been chosen.
class ReponseDeliberee : public QObject {
 public:
  explicit ReponseDeliberee(QMessageBox* boite) : boite_(boite) {
    for (QAbstractButton* b : boite_->buttons()) {
      b->setText(sansMnemonique(b->text()));
      b->setShortcut(QKeySequence());
      if (auto* p = qobject_cast<QPushButton*>(b)) {
        p->setAutoDefault(false);
        p->setDefault(false);
      }
      b->setEnabled(false);
    }
    qApp->installEventFilter(this);
  }
  ~ReponseDeliberee() override { qApp->removeEventFilter(this); }
  ReponseDeliberee(const ReponseDeliberee&) = delete;
  ReponseDeliberee& operator=(const ReponseDeliberee&) = delete;

  void liberer() {
    retenue_ = false;
    for (QAbstractButton* b : boite_->buttons()) b->setEnabled(true);
  }

  bool eventFilter(QObject* o, QEvent* e) override try {
    if (!o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (w != boite_ && !boite_->isAncestorOf(w)) return false;
    switch (e->type()) {
      case QEvent::Close:
        // The window system's close (its frame, Alt+F4) is an Escape; the box's own answer
        // closes it too, and passes.
        if (!e->spontaneous() || choisie()) return false;
        e->ignore();
        return true;
      case QEvent::KeyPress: {
        if (retenue_) return true;
        auto* k = static_cast<QKeyEvent*>(e);
        if (toucheTab(k)) {
          tab_ = true;
          return false;
        }
        if (!choisie()) return true;
        // Return and Enter take the button the user moved to, there being no default one.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
          bouton(boite_->focusWidget())->click();
          return true;
        }
        return false;
      }
      case QEvent::KeyRelease: return retenue_ || (!choisie() && !toucheTab(static_cast<QKeyEvent*>(e)));
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: return retenue_;
      default: return false;
    }
  } catch (...) {
    ErreurGestionnaire();
    return true;
  }

 private:
  QAbstractButton* bouton(QWidget* w) const {
    auto* b = qobject_cast<QAbstractButton*>(w);
    return b && boite_->buttons().contains(b) ? b : nullptr;
  }

  // The user moved to a button with Tab or Shift+Tab, and the focus is still on one.
  bool choisie() const { return tab_ && bouton(boite_->focusWidget()); }

  QMessageBox* boite_;
  bool retenue_ = true;  // the first moment: nothing reaches the box
  bool tab_ = false;     // Tab or Shift+Tab pressed since then
};

}  // namespace

Answer QtDialogs::deliberateQuestion(const QString& text, Icon icon, Buttons buttons, const QString& title) {
  platform::db::endReadTransactions();
  auto boite = construireMessage(text, icon, buttons, title, std::nullopt);
  ReponseDeliberee garde(boite.get());
  QTimer::singleShot(retenueMs, &garde, [&garde] { garde.liberer(); });
  return fromButton(boite->exec());
}

std::optional<QString> QtDialogs::input(const QString& prompt, const QString& title, const QString& defaultText) {
  platform::db::endReadTransactions();
  bool ok = false;
  const QString s = QInputDialog::getText(parentWindow(), title.isEmpty() ? QApplication::applicationName() : title,
                                          prompt, QLineEdit::Normal, defaultText, &ok);
  if (!ok) return std::nullopt;
  return s;
}

std::unique_ptr<QFileDialog> QtDialogs::construireOuverture(const OpenFileRequest& r) {
  auto d = std::make_unique<QFileDialog>(parentWindow(), r.title, r.dir, r.filter);
  d->setOption(QFileDialog::DontUseNativeDialog);
  d->setAcceptMode(QFileDialog::AcceptOpen);
  d->setFileMode(QFileDialog::ExistingFile);
  if (!r.selectedFilter.isEmpty()) d->selectNameFilter(r.selectedFilter);
  if (!r.fileName.isEmpty()) d->selectFile(r.fileName);
  return d;
}

std::unique_ptr<QFileDialog> QtDialogs::construireEnregistrement(const QString& title, const QString& dir,
                                                                 const QString& filter) {
  auto d = std::make_unique<QFileDialog>(parentWindow(), title, dir, filter);
  d->setOption(QFileDialog::DontUseNativeDialog);
  // Overwriting is confirmed by the callers, which know what the file is for.
  d->setOption(QFileDialog::DontConfirmOverwrite);
  d->setAcceptMode(QFileDialog::AcceptSave);
  d->setFileMode(QFileDialog::AnyFile);
  return d;
}

namespace {

std::optional<QString> choisir(QFileDialog& d) {
  platform::db::endReadTransactions();
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  const QString f = d.selectedFiles().constFirst();
  if (f.isEmpty()) return std::nullopt;
  return f;
}

}  // namespace

std::optional<QString> QtDialogs::openFileName(const QString& title, const QString& dir, const QString& filter) {
  return choisir(*construireOuverture({title, dir, QString(), filter, QString()}));
}

std::optional<QString> QtDialogs::openFileName(const OpenFileRequest& r) { return choisir(*construireOuverture(r)); }

std::optional<QString> QtDialogs::saveFileName(const QString& title, const QString& dir, const QString& filter) {
  return choisir(*construireEnregistrement(title, dir, filter));
}

std::optional<QFont> QtDialogs::chooseFont(const QFont& initial) {
  platform::db::endReadTransactions();
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, initial, parentWindow(), QString(), QFontDialog::DontUseNativeDialog);
  if (!ok) return std::nullopt;
  return f;
}

std::optional<QColor> QtDialogs::chooseColor(const QColor& initial) {
  platform::db::endReadTransactions();
  const QColor c = QColorDialog::getColor(initial, parentWindow(), QString(), QColorDialog::DontUseNativeDialog);
  if (!c.isValid()) return std::nullopt;
  return c;
}

bool QtDialogs::choosePrinter(QPrinter& printer) {
  platform::db::endReadTransactions();
  QPrintDialog dialog(&printer, parentWindow());
  return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::beep() { QApplication::beep(); }

void QtDialogs::openDocument(const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

void QtDialogs::endProgram() {
  // Nothing is saved; the database is closed so that its file alone holds the data.
  if (beforeEnd) {
    try {
      beforeEnd();
    } catch (...) {
      // Ending anyway: committed work is durable whatever the close did.
    }
  }
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace platform::ui
