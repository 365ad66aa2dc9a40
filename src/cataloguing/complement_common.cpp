/*
 * Provides the shared base of the editor's two second pages: the constructor creates every box,
 * wires the buttons and focus-loss handlers and sets the length limits, then each page lays itself
 * out with disposer. When the librarian leaves a class-code, storage-place or Dewey box whose
 * value the tables do not hold, the handler prefills the matching creation dialog, records which
 * page asked and opens it modally. installerRetours and the Dewey writer callbacks let that dialog
 * write the created code back into the asking page's box. OK saves through the main editor page;
 * back and close only hide the page.
 */
#include "cataloguing/complement_common.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QValidator>
#include <QVBoxLayout>

#include "authorities/class_places.h"
#include "authorities/dewey_creation.h"
#include "authorities/lexoj11u.h"
#include "authorities/lexoj11v.h"
#include "authorities/lexoj11x.h"
#include "authorities/lexoj11y.h"
#include "authorities/lexoj11z.h"
#include "cataloguing/lexoj11.h"
#include "cataloguing/lexoj11a.h"
#include "cataloguing/lexoj11b.h"
#include "core/codes.h"
#include "core/database.h"
#include "core/dewey.h"
#include "core/documents.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "shell/state.h"

namespace cataloguing {

using platform::ui::Screens;

int CompterCodeBarre(const QString& code, long long sauf) {
  // The code is padded to 20 to equal the fixed-width stored value; a row counts only when its
  // internal number differs from sauf.
  return int(
      core::db()
          .scalar(QStringLiteral("SELECT COUNT(*) FROM \"Livre\" WHERE \"codbarre\" = ? AND \"No_int_livre\" <> ?"),
                  {core::Pad(code, 20), sauf})
          .toLongLong());
}

namespace {

// Calls a handler when its control loses the focus, except to its own list or to another
// window (a message box), as the combo boxes of the editor do.
class PerteFocus : public QObject {
 public:
  PerteFocus(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
  bool eventFilter(QObject* o, QEvent* e) override try {
    if (e->type() == QEvent::FocusOut) {
      const auto r = static_cast<QFocusEvent*>(e)->reason();
      // PopupFocusReason covers the box's own drop-down list and ActiveWindowFocusReason another
      // window such as a message box; any other focus loss, such as Tab or a click on another box,
      // runs the handler.
      if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason) f_();
    }
    // The event is not consumed, so the control still receives its FocusOut.
    return QObject::eventFilter(o, e);
  } catch (...) { platform::ui::ErreurGestionnaire(); return false; }

 private:
  std::function<void()> f_;
};

// The book page's ISBN is kept as its 10 or 13 characters: the hyphens and blanks that print
// it in groups are dropped as they are typed or pasted, so they never count against the box's
// length (a stored ISBN that has some is shown, and saved again, without them).
class IsbnSansSeparateurs : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& saisie, int& curseur) const override {
    const auto separateur = [](QChar c) {
      return c == QLatin1Char('-') || c == QLatin1Char(' ') || c == QChar(0x2010) || c == QChar(0x2011) ||
             c == QChar(0x00A0) || c == QChar(0x202F);
    };
    QString sans;
    sans.reserve(saisie.size());
    // Example: "2-07-0" with the cursor at 4 (just after "7") drops the separator at index 1,
    // which lies before the cursor, and the one at index 4, which does not. The result is "2070"
    // with the cursor at 3, still just after "7".
    int avant = 0;  // separators dropped before the cursor
    for (qsizetype i = 0; i < saisie.size(); ++i) {
      if (!separateur(saisie.at(i))) sans += saisie.at(i);
      else if (i < curseur) ++avant;
    }
    saisie = sans;
    curseur -= avant;
    // The validator only strips; the length rule is left to limiter.
    return Acceptable;
  }
};

// Where a creation dialog writes its code back: the box of the page that asked.
void installerRetours() {
  // A page number equal to kPageGenreLivre or kPageLieuLivre writes to the book page, and any
  // other number writes to the disc/video page. A page for which Screens::get returns null is
  // skipped.
  authorities::EcrireCodeGenreEditeur = [](int page, const QString& texte) {
    PageComplement* p = page == authorities::kPageGenreLivre ? static_cast<PageComplement*>(Screens::get<Lexoj11A>())
                                                             : Screens::get<Lexoj11B>();
    if (p) p->CodeGenre->setTexte(texte);
  };
  authorities::EcrireLieuEditeur = [](int page, const QString& texte) {
    PageComplement* p = page == authorities::kPageLieuLivre ? static_cast<PageComplement*>(Screens::get<Lexoj11A>())
                                                            : Screens::get<Lexoj11B>();
    if (p) p->Localisation->setTexte(texte);
  };
}

}  // namespace

PageComplement::PageComplement(Page page) : page_(page) {
  auto ligne = [this] { return new QLineEdit(this); };
  CodeBarre = ligne();
  ISBN = ligne();
  Cote = ligne();
  CoteNo3 = ligne();
  CodeGenre = new ListeDeroulante(this);
  dewey_ = new ListeDeroulante(this);
  NbreDewey = new QLabel(this);
  Localisation = new ListeDeroulante(this);
  Etat = new ListeDeroulante(this);
  LieuPublication = ligne();
  LieuPublication2 = ligne();
  DatePublication = ligne();
  NbrePages = ligne();
  Format = ligne();
  Prix = ligne();
  Notes = ligne();
  Observations = ligne();
  No_inventaire = ligne();
  Date_acquis = ligne();
  Date_acquis->setInputMask(QStringLiteral("99/99/9999"));
  OK = new QPushButton(QStringLiteral("OK"), this);
  RetourDoc = new QPushButton(this);
  Command3D1 = new QPushButton(this);
  Etiquette1 = new QLabel(this);
  Etiquette2 = new QLabel(this);
  QLabel** labels[] = {&Label1,  &Label2,  &Label3,  &Label4,  &Label5,  &Label6,  &Label7,
                       &Label8,  &Label9,  &Label10, &Label11, &Label12, &Label13, &Label14,
                       &Label15, &Label16, &Label17, &Label18, &Label19};
  // Label1 to Label19 are created through their addresses in one loop; their captions are set by
  // each page.
  for (QLabel** l : labels) *l = new QLabel(this);

  platform::ui::relier(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
  platform::ui::relier(RetourDoc, &QPushButton::clicked, this, [this] { RetourDoc_Click(); });
  platform::ui::relier(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
  // CodeBarre is a plain line edit, so an event filter catches its focus loss, while the
  // ListeDeroulante boxes emit their own lostFocus.
  surPerteFocus(CodeBarre, [this] { CodeBarre_LostFocus(); });
  // On the disc/video page the box holds the trade mark, blanks and all.
  if (page == Page::Livre) ISBN->setValidator(new IsbnSansSeparateurs(ISBN));
  platform::ui::relier(CodeGenre, &ListeDeroulante::dropDown, this, [this] { CodeGenre_DropDown(); });
  platform::ui::relier(CodeGenre, &ListeDeroulante::lostFocus, this, [this] { CodeGenre_LostFocus(); });
  platform::ui::relier(Localisation, &ListeDeroulante::lostFocus, this, [this] { Localisation_LostFocus(); });

  // Limits both pages share; each page adds its own.
  limiter(CodeBarre, core::kLargeurCodeBarreDocument, QStringLiteral("Longueur maximum du code barre atteinte"),
          QStringLiteral("Max length of bar code reach"));
  limiter(ISBN, 13, QStringLiteral("Longueur maximum de l'ISBN atteinte"), QStringLiteral("Max length of ISBN reach"));
  limiter(Cote, 8, QStringLiteral("Longueur maximum de la cote atteinte"), QStringLiteral("Max length of mark reach"));
  limiter(CodeGenre, 35, QStringLiteral("Longueur maximum du classement"),
          QStringLiteral("Max length of classification reach"));
  limiter(Localisation, 5, QStringLiteral("Longueur maximum du lieu de rangement atteinte"),
          QStringLiteral("Max length of storage place reach"));
  // The two places are kept on 20 and 30 characters: a box takes no more than the row keeps.
  limiter(LieuPublication, decltype(core::TypeFicheLivre::lieu)::largeur,
          QStringLiteral("Longueur maximum du lieu de publication atteinte"),
          QStringLiteral("Max length of place of publication reach"));
  limiter(LieuPublication2, decltype(core::TypeFicheLivre::Lieu2)::largeur,
          QStringLiteral("Longueur maximum du lieu de publication atteinte"),
          QStringLiteral("Max length of place of publication reach"));
  limiter(DatePublication, 9, QStringLiteral("Longueur maximum de la date de publication atteinte"),
          QStringLiteral("Max length of date of publication reach"));
  limiter(Format, 2, QStringLiteral("Longueur maximum du format atteinte"),
          QStringLiteral("Max length of dimensions reach"));
  limiter(Prix, 8, QStringLiteral("Longueur maximum du prix atteinte"), QStringLiteral("Max length of price reach"));
  limiter(Notes, 100, QStringLiteral("Longueur maximum des notes atteinte"),
          QStringLiteral("Max length of notes reach"));
  limiter(Observations, 50, QStringLiteral("Longueur maximum de l'observation atteinte"),
          QStringLiteral("Max length of remarks reach"));
}

void PageComplement::limiter(QLineEdit* box, int limite, const QString& fr, const QString& en) {
  // The lambda captures the box, the limit and both messages by value, so each text change runs
  // the check with nothing kept elsewhere.
  platform::ui::relier(box, &QLineEdit::textChanged, this, [=] { LimiterLongueur(box, limite, fr, en); });
}

void PageComplement::limiter(QComboBox* box, int limite, const QString& fr, const QString& en) {
  platform::ui::relier(box, &QComboBox::editTextChanged, this, [=] { LimiterLongueur(box, limite, fr, en); });
}

void PageComplement::surPerteFocus(QWidget* box, std::function<void()> f) {
  // The filter is a child of the box and is deleted with it.
  box->installEventFilter(new PerteFocus(box, std::move(f)));
}

void PageComplement::chargerLieux() {
  // Every place in code order. The settings counter numbers places and never goes down, so
  // it does not say how many there are.
  Localisation->viderListe();
  int count = 0;
  core::RechercherLocalisations(QStringLiteral("*"), 0, count);
  QStringList codes;
  // Rows are read from ListeAffichage at indexes 1 to count, each cut to the place code's length.
  for (int i = 1; i <= count; ++i) codes << core::ListeAffichage[i].left(authorities::kLongueurLieu);
  Localisation->ajouterLignes(codes);
  Localisation->setTexte(QString());
}

void PageComplement::disposer(const QList<QPair<QLabel*, QWidget*>>& champs, const QList<QWidget*>& autres) {
  auto* grille = new QGridLayout;
  // The left column fills first: with 7 pairs, parColonne is 4, so pairs 0-3 go to grid columns
  // 0-1 and pairs 4-6 go to columns 2-3, rows 0-2.
  const int parColonne = int((champs.size() + 1) / 2);
  for (int i = 0; i < champs.size(); ++i) {
    const int ligne = i % parColonne;
    const int colonne = (i / parColonne) * 2;
    grille->addWidget(champs[i].first, ligne, colonne);
    // The Dewey box shares its cell with the NbreDewey count, and the box takes the extra width.
    if (champs[i].second == dewey_) {
      auto* avecCompte = new QHBoxLayout;
      avecCompte->addWidget(dewey_, 1);
      avecCompte->addWidget(NbreDewey);
      grille->addLayout(avecCompte, ligne, colonne + 1);
    } else {
      grille->addWidget(champs[i].second, ligne, colonne + 1);
    }
  }
  // This layout is installed on the page itself: the grid, then the extra widgets in order, then
  // the button row.
  auto* page = new QVBoxLayout(this);
  page->addLayout(grille);
  for (QWidget* w : autres) page->addWidget(w);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(Command3D1);
  // Command3D1 stays alone on the left, and the stretch pushes OK and RetourDoc to the right.
  boutons->addStretch();
  boutons->addWidget(OK);
  boutons->addWidget(RetourDoc);
  page->addLayout(boutons);
}

void PageComplement::OK_Click() {
  // The same check and save as the main page's OK.
  if (Lexoj11* principale = Screens::get<Lexoj11>()) principale->Enregistrer_Click();
}

void PageComplement::RetourDoc_Click() {
  // Only hidden: the boxes keep their values while the librarian goes back and forth.
  hide();
  Screens::show<Lexoj11>();
}

void PageComplement::closeEvent(QCloseEvent* e) try {
  // Ignoring the event keeps the window from closing; RetourDoc_Click hides it instead.
  e->ignore();
  RetourDoc_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

void PageComplement::Command3D1_Click() { Screens::showModal<authorities::Lexoj11Z>(); }

void PageComplement::CodeBarre_LostFocus() {
  const QString complete = core::CompleterCodeBarre(CodeBarre->text(), core::Nbzeraut, core::kLargeurCodeBarreDocument);
  // The completed code is written back only when it differs from what was typed.
  if (complete != CodeBarre->text()) CodeBarre->setText(complete);

  // The trimmed code is padded again to the bar-code width before the blank test and the duplicate
  // count.
  const QString code = core::Pad(core::Trim(CodeBarre->text()), core::kLargeurCodeBarre);
  if (core::isBlank(code)) return;
  // In modification the document being edited carries its own code: only the others count.
  const long long sauf = shell::ModeDocument == QLatin1String("M") ? core::NoLivreCourant : 0;
  if (CompterCodeBarre(code, sauf) == 0) return;
  auto& d = platform::ui::dialogs();
  d.beep();
  d.message(core::FrEn(QStringLiteral("Un document porte déjà le même numéro !"),
                       QStringLiteral("another document has already the same number !")),
            platform::ui::Icon::Critical, platform::ui::Buttons::Ok, core::TitreMessages);
}

void PageComplement::CodeGenre_DropDown() {
  // The list is rebuilt each time it opens, so codes created meanwhile appear; each row is cut to
  // the code plus its label.
  CodeGenre->viderListe();
  int count = 0;
  core::RechercherGenres(QStringLiteral("*"), count);
  QStringList lignes;
  for (int i = 1; i <= count; ++i)
    lignes << core::ListeAffichage[i].left(authorities::kLongueurCodeGenre + authorities::kLongueurLibelle);
  CodeGenre->ajouterLignes(lignes);
}

void PageComplement::CodeGenre_LostFocus() {
  const QString texte = CodeGenre->currentText();
  // The code is the text's first characters, whole ones; the label is what follows.
  const QString saisi = core::Left(texte, authorities::kLongueurCodeGenre);
  // A text shorter than the code length gives a code padded with blanks, while saisi keeps the
  // typed length, so the label taken later starts right after what was typed.
  const QString code = core::Pad(saisi, authorities::kLongueurCodeGenre);
  if (core::isBlank(code)) return;
  // Class codes are stored in one form; a known code typed otherwise is put in that form.
  const QString forme = authorities::FormeCodeGenre(code);
  int count = 0;
  core::RechercherGenres(forme, count);
  if (count > 0) {
    // The box is rewritten with the stored form followed by the typed label only when the form
    // differs.
    if (forme != code) CodeGenre->setTexte(forme + texte.mid(saisi.size()));
    return;
  }

  auto* x = Screens::get<authorities::Lexoj11X>();
  if (!x) return;
  // For an unknown code, the class-code dialog is prefilled with the typed code and label, and
  // PageDemandeuse records which page asked. installerRetours lets the dialog write the new code
  // back into this page's CodeGenre before it opens modally.
  x->Code->setText(saisi);
  x->Libelle->setText(core::Left(texte.mid(saisi.size()), authorities::kLongueurLibelle));
  authorities::PageDemandeuse = page_ == Page::Livre ? authorities::kPageGenreLivre : authorities::kPageGenreDisque;
  installerRetours();
  Screens::showModal<authorities::Lexoj11X>();
}

void PageComplement::Localisation_LostFocus() {
  // The appended blanks give a short typed code trailing blanks when it is cut to the place
  // length.
  const QString code = core::Left(Localisation->currentText() + QStringLiteral("    "), authorities::kLongueurLieu);
  if (core::isBlank(code)) return;
  int count = 0;
  {
    // The wait cursor lasts only for the search and ends with this block, before any dialog opens.
    platform::ui::WaitCursor attente;
    core::RechercherLocalisations(code, authorities::kLongueurLieu, count);
  }
  if (count > 0) return;

  auto* y = Screens::get<authorities::Lexoj11Y>();
  if (!y) return;
  y->LieuRangement->setText(code);
  // The book and disc pages use different requester numbers, so the written-back place reaches the
  // page that asked.
  authorities::PageDemandeuse = page_ == Page::Livre ? authorities::kPageLieuLivre : authorities::kPageLieuDisque;
  installerRetours();
  Screens::showModal<authorities::Lexoj11Y>();
}

void PageComplement::remplirDewey(const QString& texte) {
  platform::ui::WaitCursor attente;
  dewey_->viderListe();
  const QString cle = core::CalculerCleDewey(texte);
  // The search length is the key's trimmed length, so a partly typed number lists every entry that
  // begins with it.
  const int n = int(core::Trim(cle).size());
  int count = 0;
  if (page_ == Page::Livre)
    core::RechercherDeweyLivre(cle, n, count);
  else
    core::RechercherDeweyAudiovisuel(cle, n, count);
  QStringList lignes;
  for (int i = 1; i <= count; ++i) {
    const QString& l = core::ListeCodes[i];
    // A row's first 9 characters are the stored key, shown in display form by AfficherCleDewey;
    // the rest of the row follows unchanged.
    lignes << core::AfficherCleDewey(l.left(9)) + l.mid(9);
  }
  dewey_->ajouterLignes(lignes);
  // The book page leaves the count of an earlier list when nothing is found.
  if (count > 0 || page_ == Page::Disque) NbreDewey->setText(core::Str(count));
}

void PageComplement::deweyChange() {
  // The list is loaded once the text reaches the completion length, not before or after.
  if (core::Trim(dewey_->currentText()).size() != core::Nbrechcar) return;
  remplirDewey(dewey_->currentText());
}

void PageComplement::deweyDropDown() { remplirDewey(dewey_->currentText()); }

void PageComplement::deweyLostFocus() {
  const QString texte = core::Pad(dewey_->currentText(), 11);
  // The box is rewritten only when padding to 11 changed its text.
  if (texte != dewey_->currentText()) dewey_->setTexte(texte);
  if (core::isBlank(texte)) return;
  const core::DeweySaisi saisi = core::ValiderDewey(texte);
  // The result is used only when both its display form and its key are non-blank; otherwise no
  // dialog opens.
  if (core::isBlank(saisi.affichage) || core::isBlank(saisi.cle)) return;

  // A short number is known as soon as one entry begins with it.
  const int n = int(core::Trim(saisi.cle).size());
  int count = 0;
  if (page_ == Page::Livre)
    core::RechercherDeweyLivre(saisi.cle, n, count);
  else
    core::RechercherDeweyAudiovisuel(saisi.cle, n, count);
  if (count > 0) return;

  QPointer<ListeDeroulante> box = dewey_;
  // The writer holds the box through a QPointer, so a write after the box is deleted does nothing.
  auto ecrire = [box](const QString& t) {
    if (box) box->setTexte(t);
  };
  if (page_ == Page::Livre) {
    auto* u = Screens::get<authorities::Lexoj11U>();
    if (!u) return;
    // The book dialog gets the key padded to 9 with its number box disabled, so the number cannot
    // be changed there.
    u->Dewey10->setText(core::Pad(saisi.cle, 9));
    u->Dewey10->setEnabled(false);
    authorities::EcrireDeweyLivreEditeur = ecrire;
    Screens::showModal<authorities::Lexoj11U>();
  } else {
    auto* v = Screens::get<authorities::Lexoj11V>();
    if (!v) return;
    // The disc/video dialog gets the display form instead, also in a disabled box.
    v->Dewey11->setText(saisi.affichage);
    v->Dewey11->setEnabled(false);
    authorities::EcrireDeweyAudiovisuelEditeur = ecrire;
    Screens::showModal<authorities::Lexoj11V>();
  }
}

}  // namespace cataloguing
