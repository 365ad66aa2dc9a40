#include "cataloguing/frmeditor.h"

#include <QAction>
#include <algorithm>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>
#include <optional>

#include "cataloguing/free_text.h"
#include "cataloguing/state.h"
#include "core/documents.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/rtf/rtf.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "shell/state.h"

namespace cataloguing {

using core::FrEn;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::dialogs;
using platform::ui::Icon;
using platform::ui::Screens;

namespace {

bool modeCreation() { return shell::ModeDocument == QLatin1String("C"); }

enum class Lecture { Absent, Lu, Illisible };

// The bytes of a free-text file: nullopt for a missing file; *raison says why a file that
// is there could not be read (then the bytes are nullopt too).
std::optional<QByteArray> lireOctets(const QString& fichier, QString* raison) {
  raison->clear();
  const QFileInfo info(fichier);
  if (!info.exists() && !info.isSymLink()) return std::nullopt;
  if (info.isDir()) {
    *raison = FrEn(QStringLiteral("c'est un répertoire"), QStringLiteral("it is a directory"));
    return std::nullopt;
  }
  QFile f(fichier);
  if (!f.open(QIODevice::ReadOnly)) {
    *raison = f.errorString();
    return std::nullopt;
  }
  QByteArray contenu = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    *raison = f.errorString();
    return std::nullopt;
  }
  return contenu;
}

// Reads a free-text file into doc. A missing file is no error (the document has no text
// yet); anything else that stops the reading leaves doc untouched and says why. `octets`,
// when given, gets what the file held (nullopt when it could not be read).
Lecture lireFichier(const QString& fichier, QTextDocument& doc, QString* raison,
                    std::optional<QByteArray>* octets = nullptr) {
  const std::optional<QByteArray> lus = lireOctets(fichier, raison);
  if (octets) *octets = lus;
  if (!lus) return raison->isEmpty() ? Lecture::Absent : Lecture::Illisible;
  const QByteArray& contenu = *lus;
  QString erreur;
  if (!platform::rtf::fromRtf(contenu, doc, &erreur)) {
    *raison = erreur;
    return Lecture::Illisible;
  }
  return Lecture::Lu;
}

void signalerLecture(const QString& fichier, const QString& raison) {
  dialogs().message(FrEn(QStringLiteral("Le texte libre %1 n'a pas pu être lu : %2"),
                         QStringLiteral("The free text %1 could not be read: %2"))
                        .arg(fichier, raison),
                    Icon::Critical, Buttons::Ok, core::TitreMessages);
}

}  // namespace

frmEditor::frmEditor() {
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  menuBar = new QMenuBar(this);
  disposition->setMenuBar(menuBar);
  txtEdit = new QTextEdit(this);
  // The box fills the window and wraps at its width; the Edit menu alone handles the
  // clipboard and the undo, so the box keeps no undo history and takes plain text only.
  txtEdit->setAcceptRichText(false);
  txtEdit->setUndoRedoEnabled(false);
  txtEdit->setLineWrapMode(QTextEdit::WidgetWidth);
  txtEdit->setContextMenuPolicy(Qt::NoContextMenu);
  txtEdit->installEventFilter(this);
  disposition->addWidget(txtEdit);

  mnuFile = menuBar->addMenu(QString());
  for (int i = 0; i < 4; ++i) {
    if (i == 2) {
      mnuFileItem[i] = mnuFile->addSeparator();
      continue;
    }
    mnuFileItem[i] = mnuFile->addAction(QString());
    connect(mnuFileItem[i], &QAction::triggered, this, [this, i] { mnuFileItem_Click(i); });
  }
  mnuFileArray.push_back(mnuFile->addSeparator());
  mnuFileArray[0]->setVisible(false);

  mnuEdit = menuBar->addMenu(QString());
  const std::array<QKeySequence, 4> touches{QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_X),
                                            QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_V)};
  for (int i = 0; i < 4; ++i) {
    mnuEditItem[i] = mnuEdit->addAction(QString());
    mnuEditItem[i]->setShortcut(touches[i]);
    connect(mnuEditItem[i], &QAction::triggered, this, [this, i] { mnuEditItem_Click(i); });
  }
  mnuEditItem[0]->setEnabled(false);
  connect(mnuEdit, &QMenu::aboutToShow, this, &frmEditor::mnuEdit_Click);
  // Keeps Cut and Copy right for their shortcuts too, not only when the menu opens.
  connect(txtEdit, &QTextEdit::copyAvailable, this, [this] { definirCouperCopier(); });

  mnuTexte = menuBar->addMenu(QString());
  for (int i = 0; i < 2; ++i) {
    mnuTexteItem[i] = mnuTexte->addAction(QString());
    connect(mnuTexteItem[i], &QAction::triggered, this, [this, i] { mnuTexteItem_Click(i); });
  }
  mnuAlignement = mnuTexte->addMenu(QString());
  mnuTexteItem[2] = mnuAlignement->menuAction();
  for (int i = 0; i < 3; ++i) {
    MnuAlign[i] = mnuAlignement->addAction(QString());
    connect(MnuAlign[i], &QAction::triggered, this, [this, i] { MnuAlign_Click(i); });
  }
  definirCouperCopier();
  resize(640, 420);
}

void frmEditor::Form_Load() {
  mnuFile->setTitle(FrEn(QStringLiteral("&Fichier"), QStringLiteral("&File")));
  mnuFileItem[0]->setText(FrEn(QStringLiteral("&Sauvegarder"), QStringLiteral("&Save")));
  mnuFileItem[1]->setText(FrEn(QStringLiteral("&Fermer"), QStringLiteral("&Close")));
  mnuFileItem[3]->setText(FrEn(QStringLiteral("&Retour"), QStringLiteral("&Quit")));
  mnuEdit->setTitle(FrEn(QStringLiteral("&Edition"), QStringLiteral("&Edit")));
  mnuEditItem[0]->setText(FrEn(QStringLiteral("&Annuler"), QStringLiteral("&Undo")));
  mnuEditItem[1]->setText(FrEn(QStringLiteral("Cou&per"), QStringLiteral("&Cut")));
  mnuEditItem[2]->setText(FrEn(QStringLiteral("C&opier"), QStringLiteral("Co&py")));
  mnuEditItem[3]->setText(FrEn(QStringLiteral("&Coller"), QStringLiteral("&Paste")));
  mnuTexte->setTitle(FrEn(QStringLiteral("&Texte"), QStringLiteral("&Text")));
  mnuTexteItem[0]->setText(FrEn(QStringLiteral("&Police"), QStringLiteral("&Font")));
  mnuTexteItem[1]->setText(FrEn(QStringLiteral("&Couleur"), QStringLiteral("&Color")));
  mnuAlignement->setTitle(FrEn(QStringLiteral("&Alignement"), QStringLiteral("&Alignment")));
  MnuAlign[0]->setText(FrEn(QStringLiteral("&Gauche"), QStringLiteral("&Left")));
  MnuAlign[1]->setText(FrEn(QStringLiteral("&Centré"), QStringLiteral("&Center")));
  MnuAlign[2]->setText(FrEn(QStringLiteral("&Droite"), QStringLiteral("&Right")));
  EtatEditeur = 0;  // a freshly loaded editor lists no file
}

bool frmEditor::OuvrirTexteLibre(const QString& fichier) {
  QString raison;
  std::optional<QByteArray> octets;
  const Lecture lecture = lireFichier(fichier, *txtEdit->document(), &raison, &octets);
  // The file the editor saves to, read again: what it holds now is what the user starts from.
  if (fichier == NomFichierTexte) retenirFichier(octets);
  switch (lecture) {
    case Lecture::Absent:
      return false;
    case Lecture::Illisible:
      // The box keeps its text; the save asks before it replaces this file.
      signalerLecture(fichier, raison);
      return false;
    case Lecture::Lu:
      break;
  }
  MajMenusEditeur();
  setWindowTitle(FrEn(QStringLiteral("Texte Libre du Document "), QStringLiteral("Free Text of Document ")) +
                 core::Str(core::NoLivreCourant));
  return true;
}

void frmEditor::MajMenusEditeur() {
  mnuFileArray[0]->setVisible(true);
  for (std::size_t i = 1; i < mnuFileArray.size(); ++i)
    if (mnuFileArray[i]->data().toString() == NomFichierTexte) {
      EtatEditeur = int(mnuFileArray.size()) - 1;
      return;
    }
  QString libelle = NomFichierTexte;
  QAction* a = mnuFile->addAction(libelle.replace(QLatin1Char('&'), QStringLiteral("&&")));
  a->setData(NomFichierTexte);
  const int n = int(mnuFileArray.size());
  connect(a, &QAction::triggered, this, [this, n] { mnuFileArray_Click(n); });
  mnuFileArray.push_back(a);
  EtatEditeur = n;
}

bool frmEditor::enregistrer() {
  const QString fichier = NomFichierTexte;
  const auto echec = [&](const QString& raison) {
    dialogs().message(FrEn(QStringLiteral("Le texte libre n'a pas pu être enregistré dans %1 : %2"),
                           QStringLiteral("The free text could not be saved in %1: %2"))
                          .arg(fichier, raison),
                      Icon::Critical, Buttons::Ok, core::TitreMessages);
    return false;
  };
  const QFileInfo info(fichier);
  if (info.isDir())
    return echec(FrEn(QStringLiteral("c'est un répertoire"), QStringLiteral("it is a directory")));
  const QByteArray rtf = platform::rtf::toRtf(*txtEdit->document());
  QString raisonLecture;
  const std::optional<QByteArray> actuel = lireOctets(fichier, &raisonLecture);
  if (actuel && fichierOuvert_.nom == fichier && actuel != fichierOuvert_.octets && *actuel != rtf) {
    // Another desk saved a text of its own since this window took the file: replacing it
    // would lose that text, so the user decides, and No keeps both.
    const Answer r = dialogs().message(
        FrEn(QStringLiteral("Un autre poste a enregistré un autre texte libre pour ce document depuis l'ouverture "
                            "de cette fenêtre. Le remplacer par ce texte ?"),
             QStringLiteral("Another desk saved a different free text for this document since this window "
                            "opened. Replace it with this text?")),
        Icon::Question, Buttons::YesNo, core::TitreMessages, Answer::No);
    if (r != Answer::Yes) return false;
  } else if (info.exists()) {
    // A file we cannot read may hold a text written elsewhere: replace it only when asked to.
    QTextDocument essai;
    QString raison;
    if (lireFichier(fichier, essai, &raison) == Lecture::Illisible) {
      const Answer r = dialogs().message(
          FrEn(QStringLiteral("Le fichier %1 existe mais n'a pas pu être lu (%2). Le remplacer par ce texte ?"),
               QStringLiteral("The file %1 exists but could not be read (%2). Replace it with this text?"))
              .arg(fichier, raison),
          Icon::Question, Buttons::OkCancel, core::TitreMessages, Answer::Cancel);
      if (r != Answer::Ok) return false;
    }
  }
  // Written beside the file and renamed over it, so a failure leaves the old text whole.
  QSaveFile f(fichier);
  if (!f.open(QIODevice::WriteOnly)) return echec(f.errorString());
  if (f.write(rtf) != rtf.size()) {
    const QString raison = f.errorString();
    f.cancelWriting();
    return echec(raison);
  }
  if (!f.commit()) return echec(f.errorString());
  retenirFichier(rtf);
  return true;
}

void frmEditor::retenirFichier(const std::optional<QByteArray>& octets) {
  fichierOuvert_.nom = NomFichierTexte;
  fichierOuvert_.octets = octets;
}

bool frmEditor::texteModifie() {
  QTextDocument* boite = txtEdit->document();
  QTextDocument fichier;
  // The same default font, so that the same text gives the same RTF.
  fichier.setDefaultFont(boite->defaultFont());
  QString raison;
  if (lireFichier(NomFichierTexte, fichier, &raison) != Lecture::Lu) return !boite->isEmpty();
  return platform::rtf::toRtf(*boite) != platform::rtf::toRtf(fichier);
}

void frmEditor::quitter() {
  if (texteModifie()) {
    const Answer r = dialogs().message(
        FrEn(QStringLiteral("Le texte libre a été modifié. Voulez-vous l'enregistrer ?"),
             QStringLiteral("The free text has been changed. Do you want to save it?")),
        Icon::Question, Buttons::YesNoCancel, core::TitreMessages, Answer::Yes);
    if (r == Answer::Cancel) return;
    if (r == Answer::Yes) {
      mnuFileItem_Click(1);  // a failed save says why and keeps the editor open
      return;
    }
    // Dropped: the box goes back to what the file holds, so the next opening shows that.
    QString raison;
    std::optional<QByteArray> octets;
    if (lireFichier(NomFichierTexte, *txtEdit->document(), &raison, &octets) != Lecture::Lu) txtEdit->clear();
    retenirFichier(octets);
    mnuEditItem[0]->setEnabled(false);
  }
  hide();
}

void frmEditor::mnuFileItem_Click(int index) {
  switch (index) {
    case 0:
    case 1: {
      // A failed save keeps the editor open with its text, after saying why.
      if (!enregistrer()) return;
      if (modeCreation()) EtatTexteLibre = QStringLiteral("2");
      if (index == 0) {
        QString raison;
        std::optional<QByteArray> octets;
        const Lecture lecture = lireFichier(NomFichierTexte, *txtEdit->document(), &raison, &octets);
        retenirFichier(octets);
        if (lecture != Lecture::Lu) {
          signalerLecture(NomFichierTexte, raison);
          return;
        }
      }
      hide();
      return;
    }
    case 3:
      quitter();
      return;
    default:
      return;
  }
}

void frmEditor::mnuFileArray_Click(int index) {
  if (index < 1 || index >= int(mnuFileArray.size())) return;
  OuvrirTexteLibre(mnuFileArray[std::size_t(index)]->data().toString());
}

void frmEditor::definirCouperCopier() {
  const bool selection = txtEdit->textCursor().hasSelection();
  mnuEditItem[1]->setEnabled(selection);
  mnuEditItem[2]->setEnabled(selection);
}

void frmEditor::mnuEdit_Click() { definirCouperCopier(); }

void frmEditor::mnuEditItem_Click(int index) {
  QClipboard* presse = QGuiApplication::clipboard();
  QTextCursor curseur = txtEdit->textCursor();
  switch (index) {
    case 0: {
      if (!mnuEditItem[0]->isEnabled()) return;
      const int position = curseur.position();
      platform::rtf::fromRtf(TexteRecherche.toLatin1(), *txtEdit->document());
      curseur = QTextCursor(txtEdit->document());
      curseur.setPosition(std::min(position, txtEdit->document()->characterCount() - 1));
      txtEdit->setTextCursor(curseur);
      mnuEditItem[0]->setEnabled(false);
      break;
    }
    case 1:
    case 2:
      if (!curseur.hasSelection()) return;
      // The clipboard gets the plain text only.
      presse->setText(curseur.selection().toPlainText());
      if (index == 1) curseur.removeSelectedText();
      mnuEditItem[0]->setEnabled(false);
      break;
    case 3:
      // One paste can be undone: keep the whole text as it was before it.
      TexteRecherche = QString::fromLatin1(platform::rtf::toRtf(*txtEdit->document()));
      curseur.insertText(presse->text());
      txtEdit->setTextCursor(curseur);
      mnuEditItem[0]->setEnabled(true);
      break;
    default:
      return;
  }
  definirCouperCopier();
}

void frmEditor::mnuTexteItem_Click(int index) {
  if (index == 0) {
    const std::optional<QFont> police = dialogs().chooseFont(txtEdit->currentCharFormat().font());
    if (!police) return;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{police->family()});
    if (police->pointSizeF() > 0) format.setFontPointSize(police->pointSizeF());
    format.setFontWeight(police->bold() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(police->italic());
    format.setFontUnderline(police->underline());
    txtEdit->mergeCurrentCharFormat(format);
  } else if (index == 1) {
    const std::optional<QColor> couleur = dialogs().chooseColor(txtEdit->textColor());
    if (!couleur || !couleur->isValid()) return;
    QTextCharFormat format;
    format.setForeground(*couleur);
    txtEdit->mergeCurrentCharFormat(format);
  }
}

void frmEditor::MnuAlign_Click(int index) {
  static constexpr std::array<Qt::Alignment::enum_type, 3> alignements{Qt::AlignLeft, Qt::AlignHCenter,
                                                                       Qt::AlignRight};
  if (index < 0 || index > 2) return;
  txtEdit->setAlignment(alignements[std::size_t(index)]);
}

void frmEditor::closeEvent(QCloseEvent* e) {
  // The frame's close box leaves the editor like its Quit item: the program goes on.
  e->ignore();
  quitter();
}

void frmEditor::reject() { quitter(); }

bool frmEditor::eventFilter(QObject* o, QEvent* e) {
  // The box's own clipboard and undo keys (Ctrl+V, Shift+Insert, ...) go through the Edit
  // menu, so every paste is plain text and can be undone.
  if (o == txtEdit && (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress)) {
    auto* k = static_cast<QKeyEvent*>(e);
    int item = -1;
    if (k->matches(QKeySequence::Undo)) item = 0;
    else if (k->matches(QKeySequence::Cut)) item = 1;
    else if (k->matches(QKeySequence::Copy)) item = 2;
    else if (k->matches(QKeySequence::Paste)) item = 3;
    else if (k->matches(QKeySequence::Redo)) item = 4;
    if (item < 0) return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();  // the key comes back as a KeyPress, handled below
      return true;
    }
    if (item < 4 && mnuEditItem[std::size_t(item)]->isEnabled()) mnuEditItem_Click(item);
    return true;
  }
  return QDialog::eventFilter(o, e);
}

void OuvrirEditeurTexteLibre() {
  frmEditor* f = Screens::get<frmEditor>();
  if (!f) return;
  f->mnuEditItem[0]->setEnabled(false);
  if (modeCreation()) {
    NoTexte = NoTexteLibre(0);
    NomFichierTexte = NomFichierTexteTemporaire();
    f->setWindowTitle(FrEn(QStringLiteral("Texte Libre Nouveau Document "), QStringLiteral("Free Text New Document ")));
    // The box keeps what it holds; the file is taken as it is now.
    QString raison;
    f->retenirFichier(lireOctets(NomFichierTexte, &raison));
    // A text already saved for this new document stays pending ("2") until the save moves it.
    if (EtatTexteLibre != QLatin1String("2")) EtatTexteLibre = QStringLiteral("1");
  } else {
    NoTexte = NoTexteLibre(core::NoLivreCourant);
    NomFichierTexte = NomFichierTexteLibre(core::NoLivreCourant);
    f->setWindowTitle(FrEn(QStringLiteral("Texte Libre Document "), QStringLiteral("Free Text Document ")) +
                      core::Str(core::NoLivreCourant));
    f->OuvrirTexteLibre(NomFichierTexte);
  }
  Screens::showModal<frmEditor>();
}

void FermerEditeur(int raison) {
  if (raison != 0 && raison != 3) return;
  Screens::unload<frmEditor>();
  dialogs().endProgram();
}

}  // namespace cataloguing
