/*
 * Drives the batch replacement screen. The user picks a kind of heading, fills the old and new
 * boxes from lists of matching headings, and OK hands a Remplacement to ModifierEnSerie. Dropping
 * a list down (remplir) or typing (filtrer) decides whether recharger rebuilds the list. recharger
 * runs the core searches for the kind and fills the box with display lines that carry heading
 * numbers, and it sets the search screens' list flag for that kind through drapeau(). OK stores
 * AncienneValeur and NouvelleValeur and asks VedetteRejointe which heading to name. It then runs
 * the replacement behind a wait window with a progress bar and reports the IssueRemplacement.
 */
#include "statistics/lexoj41f.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "authorities/see_reference_ui.h"
#include "cataloguing/editor_lookups.h"
#include "cataloguing/heading_lists.h"
#include "core/comparison_key.h"
#include "core/errors.h"
#include "core/headings.h"
#include "core/role_codes.h"
#include "core/see_references.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "shell/lexora40.h"
#include "shell/patiencefrm.h"
#include "statistics/lexoj41.h"

namespace statistics {

using authorities::ListeVedettes;
using core::FrEn;
using core::Trim;
using platform::ui::Screens;

namespace {

// Width of an author's heading text. A heading line is 50 characters, three spaces and a role
// label, so the label starts at the 54th character, where RoleLigneAuteur reads it.
constexpr int kLargeurAuteur = 50;
// Width of a list line and of the other kinds' values. It is also the index in a raw author
// display line where the role code sits.
constexpr int kLargeurLigne = 70;

// Beeps, then shows the text with only an OK button, under the shared message title.
void signaler(const QString& texte, platform::ui::Icon icone = platform::ui::Icon::Information) {
  auto& d = platform::ui::dialogs();
  d.beep();
  d.message(texte, icone, platform::ui::Buttons::Ok, core::TitreMessages);
}

QString messageIntrouvable(TypeVedette type) {
  switch (type) {
    case TypeVedette::Auteur:
      return FrEn(QStringLiteral("Pas d'auteur trouvé à ce nom !!"), QStringLiteral("No author found with this name !!"));
    case TypeVedette::Matiere:
      return FrEn(QStringLiteral("Pas de sujet trouvé à ce nom !!"), QStringLiteral("No subject found with this name !!"));
    case TypeVedette::Editeur:
      return FrEn(QStringLiteral("Pas d'éditeur trouvé à ce nom !!"),
                  QStringLiteral("No publisher found with this name !!"));
    // Series leave the switch for the common return below, which also covers any other value;
    // messageSansDocument does the same.
    case TypeVedette::Collection: break;
  }
  return FrEn(QStringLiteral("Pas de collection trouvée à ce nom !!"),
              QStringLiteral("No collection found with this name !!"));
}

QString messageSansDocument(TypeVedette type) {
  switch (type) {
    case TypeVedette::Auteur:
      return FrEn(QStringLiteral("Pas d'ouvrages trouvés pour l'auteur !!"),
                  QStringLiteral("No document found for the author !!"));
    case TypeVedette::Matiere:
      return FrEn(QStringLiteral("Pas d'ouvrages trouvés pour ce sujet !!"),
                  QStringLiteral("No document found for this subject !!"));
    case TypeVedette::Editeur:
      return FrEn(QStringLiteral("Pas d'ouvrages trouvés pour l'éditeur !!"),
                  QStringLiteral("No document found for this publisher !!"));
    case TypeVedette::Collection: break;
  }
  return FrEn(QStringLiteral("Pas d'ouvrages trouvés pour la collection !!"),
              QStringLiteral("No document found for this collection !!"));
}

// The heading behind a line picked from a box's list, for a heading line only: a
// see-reference line (or a typed text) gives 0.
long long vedetteChoisie(ListeVedettes* box) {
  const int i = box->currentIndex();
  // Gives 0 unless the box's text is exactly the current line's text. A picked line that was then
  // edited, or a typed text, carries no heading number.
  if (i < 0 || box->itemText(i) != box->currentText()) return 0;
  if (core::EstLigneRenvoi(box->currentText())) return 0;
  const QVariant n = box->itemData(i);
  // A line added without a number has invalid data and counts as 0, like a typed text.
  return n.isValid() ? n.toLongLong() : 0;
}

// Authors and subjects are measured trimmed; publishers and series as typed.
QString mesure(TypeVedette type, const QString& texte) {
  // For example, "  Hugo " measures 4 as an author or subject but 7 as a publisher or series. That
  // length decides whether remplir and filtrer search at all.
  return type == TypeVedette::Auteur || type == TypeVedette::Matiere ? Trim(texte) : texte;
}

}  // namespace

Lexoj41F::Lexoj41F() {
  Frame1 = new QGroupBox(this);
  Ch_auteur = new QRadioButton(Frame1);
  ch_sujet = new QRadioButton(Frame1);
  ch_editeur = new QRadioButton(Frame1);
  Ch_collection = new QRadioButton(Frame1);
  // Author is ticked at the start, which matches what type() returns when no other option is
  // ticked.
  Ch_auteur->setChecked(true);
  Label1 = new QLabel(this);
  ValRecherche = new ListeVedettes(this);
  NbreValRech = new QLabel(this);
  Label2 = new QLabel(this);
  ValModification = new ListeVedettes(this);
  NbreValModif = new QLabel(this);
  Message = new QLabel(this);
  OK = new QPushButton(QStringLiteral("OK"), this);
  MenuGeneral = new QPushButton(QStringLiteral("Menu"), this);
  Retour = new QPushButton(this);

  // List lines are columns of fixed widths.
  const QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  ValRecherche->setFont(fixe);
  ValModification->setFont(fixe);
  // Wide enough to show a whole 70-character line in the fixed font.
  ValRecherche->setMinimumContentsLength(kLargeurLigne);
  ValModification->setMinimumContentsLength(kLargeurLigne);
  NbreValRech->setMinimumWidth(50);
  NbreValModif->setMinimumWidth(50);

  auto* options = new QHBoxLayout(Frame1);
  for (QRadioButton* o : {Ch_auteur, ch_sujet, ch_editeur, Ch_collection}) options->addWidget(o);
  auto* grille = new QGridLayout(this);
  grille->addWidget(Frame1, 0, 0, 1, 3);
  grille->addWidget(Label1, 1, 0);
  grille->addWidget(ValRecherche, 1, 1);
  grille->addWidget(NbreValRech, 1, 2);
  grille->addWidget(Label2, 2, 0);
  grille->addWidget(ValModification, 2, 1);
  grille->addWidget(NbreValModif, 2, 2);
  grille->addWidget(Message, 3, 0, 1, 3);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(OK);
  boutons->addStretch();
  boutons->addWidget(MenuGeneral);
  boutons->addWidget(Retour);
  grille->addLayout(boutons, 4, 0, 1, 3);
  grille->setColumnStretch(1, 1);

  platform::ui::relier(Ch_auteur, &QRadioButton::clicked, this, [this] { Ch_auteur_Click(); });
  platform::ui::relier(ch_sujet, &QRadioButton::clicked, this, [this] { ch_sujet_Click(); });
  platform::ui::relier(ch_editeur, &QRadioButton::clicked, this, [this] { ch_editeur_Click(); });
  platform::ui::relier(Ch_collection, &QRadioButton::clicked, this, [this] { Ch_collection_Click(); });
  // Dropping a list down reloads it if needed (remplir); each edit of the text may reload it
  // (filtrer).
  platform::ui::relier(ValRecherche, &ListeVedettes::dropDown, this, [this] { ValRecherche_DropDown(); });
  platform::ui::relier(ValModification, &ListeVedettes::dropDown, this, [this] { ValModification_DropDown(); });
  platform::ui::relier(ValRecherche, &QComboBox::editTextChanged, this, [this] { ValRecherche_Change(); });
  platform::ui::relier(ValModification, &QComboBox::editTextChanged, this, [this] { ValModification_Change(); });
  // activated fires on a pick from the list, not on typing, so only a picked line goes through
  // ValModification_Click.
  platform::ui::relier(ValModification, &QComboBox::activated, this, [this] { ValModification_Click(); });
  platform::ui::relier(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
  platform::ui::relier(MenuGeneral, &QPushButton::clicked, this, [this] { MenuGeneral_Click(); });
  platform::ui::relier(Retour, &QPushButton::clicked, this, [this] { Retour_Click(); });
}

void Lexoj41F::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Modifications en série sur les documents"),
                      QStringLiteral("Edit in series on documents")));
  Ch_auteur->setText(FrEn(QStringLiteral("Auteur"), QStringLiteral("Author")));
  ch_sujet->setText(FrEn(QStringLiteral("Matière - Sujet"), QStringLiteral("Subject")));
  ch_editeur->setText(FrEn(QStringLiteral("Editeur"), QStringLiteral("Publisher")));
  Ch_collection->setText(QStringLiteral("Collection"));
  Label1->setText(FrEn(QStringLiteral("Ancien"), QStringLiteral("Old")));
  Label2->setText(FrEn(QStringLiteral("Nouveau"), QStringLiteral("New")));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
}

TypeVedette Lexoj41F::type() const {
  if (ch_sujet->isChecked()) return TypeVedette::Matiere;
  if (ch_editeur->isChecked()) return TypeVedette::Editeur;
  if (Ch_collection->isChecked()) return TypeVedette::Collection;
  return TypeVedette::Auteur;
}

// Returns the kind's flag by reference, so recharger can set it and filtrer can test it.
// Publishers use EtatListeNom and series use EtatListeCollection.
int& Lexoj41F::drapeau() const {
  switch (type()) {
    case TypeVedette::Auteur: return EtatListeAuteurs;
    case TypeVedette::Matiere: return EtatListeMatieres;
    case TypeVedette::Editeur: return EtatListeNom;
    case TypeVedette::Collection: break;
  }
  return EtatListeCollection;
}

// The lines carry heading numbers of one kind: they go when the kind changes.
void Lexoj41F::changerType() {
  ValRecherche->viderListe();
  ValModification->viderListe();
}

void Lexoj41F::Ch_auteur_Click() { changerType(); }
void Lexoj41F::ch_sujet_Click() { changerType(); }
void Lexoj41F::ch_editeur_Click() { changerType(); }
void Lexoj41F::Ch_collection_Click() { changerType(); }

void Lexoj41F::recharger(ListeVedettes* box, QLabel* compte, const QString& cle) {
  platform::ui::WaitCursor sablier;
  // Set before the search. While the flag is non-zero, filtrer does not reload for a longer key,
  // even after the list has been emptied.
  drapeau() = 1;
  box->viderListe();
  compte->clear();
  // The search must match as many characters as the trimmed key holds.
  const int n = int(Trim(cle).size());
  int count = 0;
  QStringList lignes;
  QVariantList numeros;
  switch (type()) {
    case TypeVedette::Auteur: {
      core::RechercherAuteurs(cle, QStringLiteral(" "), n, count);
      // With no match the fill is skipped and the list stays empty. Otherwise the fill returns how
      // many lines ListeAffichage and ListeNoLivresCritere now hold, counted from 1.
      const int l = count > 0 ? core::RemplirListeAuteursRenvois(count) : 0;
      for (int i = 1; i <= l; ++i) {
        const QString& a = core::ListeAffichage[i];
        // A see-reference line keeps its own text, cut to 70. A heading line becomes its first 50
        // characters padded, three spaces, and the label of the role code found at index 70 of the
        // raw line.
        if (core::EstLigneRenvoi(a)) lignes << a.left(kLargeurLigne);
        else
          lignes << core::Pad(a, kLargeurAuteur) + QStringLiteral("   ") +
                        core::LibelleFonctionAuteur(a.mid(kLargeurLigne, 1));
        // Every line carries the number at the same index, whether it is a heading or a
        // see-reference line. vedetteChoisie ignores it for see-reference lines;
        // ValModification_Click uses it to find their accepted heading.
        numeros << QVariant(core::Val(core::ListeNoLivresCritere[i]));
      }
      break;
    }
    case TypeVedette::Matiere: {
      core::RechercherMatieres(cle, n, count);
      const int l = count > 0 ? core::RemplirListeMatieresRenvois(count) : 0;
      for (int i = 1; i <= l; ++i) {
        lignes << core::ListeAffichage[i].left(kLargeurLigne);
        numeros << QVariant(core::Val(core::ListeNoLivresCritere[i]));
      }
      break;
    }
    case TypeVedette::Editeur:
    case TypeVedette::Collection: {
      const bool editeur = type() == TypeVedette::Editeur;
      if (editeur) core::RechercherEditeurs(cle, n, count);
      else core::RechercherCollections(cle, n, count);
      const int l = count > 0 ? (editeur ? core::RemplirListeEditeurs(count) : core::RemplirListeCollections(count)) : 0;
      const QString colNumero = editeur ? QStringLiteral("No_int_editeur") : QStringLiteral("No_int_collec");
      for (int i = 1; i <= l; ++i) {
        // Result rows count from 0 while display lines count from 1, so line i reads its number
        // from row i-1.
        core::ResultatA.moveTo(i - 1);
        lignes << core::ListeAffichage[i];
        numeros << QVariant(core::ResultatA.number(colNumero));
      }
      break;
    }
  }
  // Lines and numbers are added in step, so each line's item data is its own number.
  box->ajouterLignes(lignes, numeros);
  if (!lignes.isEmpty()) compte->setText(core::Str(lignes.size()));
}

void Lexoj41F::remplir(ListeVedettes* box, QLabel* compte) {
  const QString texte = box->currentText();
  // A drop-down with fewer than 3 measured characters leaves the list as it is.
  if (mesure(type(), texte).size() < 3) return;
  const QString cle = core::CalculerComp(texte, 20, 0);
  // For authors, when the key already reaches Nbrechcar characters and the box has lines, the
  // current list is kept and no new search runs.
  if (type() == TypeVedette::Auteur && Trim(cle).size() >= core::Nbrechcar && box->count() > 0) return;
  recharger(box, compte, cle);
}

void Lexoj41F::filtrer(ListeVedettes* box, QLabel* compte) {
  const QString texte = box->currentText();
  // When an author box drops below 2 characters, the count is cleared and all six search-list
  // flags go back to 0, the value lists included. A later key can then trigger a reload again.
  if (type() == TypeVedette::Auteur && Trim(texte).size() < 2) {
    compte->clear();
    EtatListeAuteurs = EtatListeNom = EtatListeCollection = EtatListeMatieres = EtatListeValeur1 = EtatListeValeur2 = 0;
  }
  // A line just picked from the list is not a search.
  const int i = box->currentIndex();
  if (i >= 0 && box->itemText(i) == texte) return;
  const int n = core::Nbrechcar;
  const QString cle = core::CalculerComp(texte, 20, 0);
  const int longueurCle = int(Trim(cle).size());
  // A reload happens when the key first reaches Nbrechcar characters. A longer key reloads only if
  // the list is empty and the kind's flag is 0. With Nbrechcar at 3, a text whose key has 3
  // characters searches, and one more character keeps that list.
  if (mesure(type(), texte).size() < n || longueurCle < n) return;
  if (longueurCle > n && (box->count() > 0 || drapeau() != 0)) return;
  recharger(box, compte, cle);
}

void Lexoj41F::ValRecherche_DropDown() { remplir(ValRecherche, NbreValRech); }
void Lexoj41F::ValModification_DropDown() { remplir(ValModification, NbreValModif); }
void Lexoj41F::ValRecherche_Change() { filtrer(ValRecherche, NbreValRech); }
void Lexoj41F::ValModification_Change() { filtrer(ValModification, NbreValModif); }

void Lexoj41F::ValModification_Click() {
  // A see-reference line stands for its accepted heading, which goes into the box as the
  // editor would put it; the line's own text is never a heading.
  const int i = ValModification->currentIndex();
  // Only a picked see-reference line is swapped. Heading lines and typed text stay as they are.
  if (i < 0 || !core::EstLigneRenvoi(ValModification->itemText(i))) return;
  const long long numero = ValModification->itemData(i).toLongLong();
  std::optional<QString> acceptee;
  // Publishers and series have no accepted-heading lookup here, so their picked lines stay as they
  // are.
  if (type() == TypeVedette::Auteur) acceptee = cataloguing::VedetteAuteur(numero);
  else if (type() == TypeVedette::Matiere) acceptee = cataloguing::VedetteMatiere(numero);
  else return;
  const int largeur = type() == TypeVedette::Auteur ? kLargeurAuteur : kLargeurLigne;
  // If the accepted heading is not found, the box is emptied, so the see-reference text is never
  // left as the new value.
  ValModification->setEditText(acceptee ? core::Pad(*acceptee, largeur) : QString());
}

void Lexoj41F::OK_Click() {
  Message->clear();
  auto& d = platform::ui::dialogs();
  d.beep();
  d.beep();
  platform::ui::WaitCursor sablier;
  const TypeVedette t = type();
  const QString ancien = ValRecherche->currentText();
  const QString nouveau = ValModification->currentText();
  if (t == TypeVedette::Auteur) {
    // The confirmation shows the trimmed old global, while the Remplacement below keeps the whole
    // box texts.
    AncienneValeur = ancien.left(kLargeurAuteur);
    NouvelleValeur = nouveau.left(kLargeurAuteur);
  } else {
    AncienneValeur = core::Pad(ancien, kLargeurLigne);
    NouvelleValeur = core::Pad(nouveau, kLargeurLigne);
  }
  const Remplacement r{ancien, vedetteChoisie(ValRecherche), nouveau};
  // A new text of an existing heading's key joins that heading: the question names it as
  // the documents will carry it.
  std::optional<QString> rejointe;
  // If the lookup raises, runTrapped gives false and nothing is asked or changed.
  if (!core::runTrapped([&] { rejointe = VedetteRejointe(t, r); })) return;
  // When there is no heading to merge into, the question names the trimmed new value.
  const QString par = rejointe ? *rejointe : Trim(NouvelleValeur);
  const QString question =
      FrEn(QStringLiteral("Voulez-vous réellement remplacer ") + Trim(AncienneValeur) + QStringLiteral(" par ") + par +
               QStringLiteral(" dans tous les documents"),
           QStringLiteral("Do you really want to replace ") + Trim(AncienneValeur) + QStringLiteral(" by ") + par +
               QStringLiteral(" in all documents"));
  if (d.message(question, platform::ui::Icon::Question, platform::ui::Buttons::OkCancel, core::TitreMessages) !=
      platform::ui::Answer::Ok)
    return;

  IssueRemplacement issue;
  bool fait = false;
  {
    // The wait window lives only in this block, so it is gone before any result message opens.
    const shell::Patience patience(QString{});
    fait = core::runTrapped([&] {
      shell::PatienceFrm* fenetre = patience.fenetre();
      // The bar moves by hundredths: a repaint per document would cost more than the work.
      int dernier = -1;
      issue = ModifierEnSerie(t, r, [&](int fait, int total) {
        // Computed in 64 bits so that 100 times fait cannot overflow an int. With 250 documents,
        // documents 3 and 4 both give 1 and only the first repaints; document 5 gives 2.
        const int pas = int(100LL * fait / total);
        if (pas == dernier) return;
        dernier = pas;
        // With the maximum at 100, the bar counts hundredths whatever the number of documents.
        fenetre->ProgressBar1->setMaximum(100);
        fenetre->Avancer(pas);
      });
    });
  }
  // A raised database error has already been rolled back by the replacement, and the boxes keep
  // their texts for another try.
  if (!fait) return;

  using Etat = IssueRemplacement::Etat;
  switch (issue.etat) {
    case Etat::VedetteAbsente: signaler(messageIntrouvable(t)); return;
    case Etat::SansDocument: signaler(messageSansDocument(t)); return;
    case Etat::NouveauVide:
      signaler(FrEn(QStringLiteral("Le nouveau texte est vide : rien n'a été remplacé."),
                    QStringLiteral("The new text is empty: nothing was replaced.")),
               platform::ui::Icon::Critical);
      return;
    case Etat::NouveauTropLong:
      signaler(FrEn(QStringLiteral("Le nouveau texte dépasse %1 caractères : rien n'a été remplacé."),
                    QStringLiteral("The new text is longer than %1 characters: nothing was replaced."))
                   .arg(issue.largeur),
               platform::ui::Icon::Critical);
      return;
    // A key match without the exact old text ends silently for subjects, publishers and series.
    // For authors it goes on to show the count and clear the boxes.
    case Etat::SansLigneExacte:
      if (t != TypeVedette::Auteur) return;
      break;
    case Etat::Remplace: break;
  }
  const long long n = issue.documents;
  // A count of 1 gives "1 document"; 0 or 12 take the plural.
  Message->setText(core::Str(n) + (n == 1 ? QStringLiteral(" document") : QStringLiteral(" documents")));
  // Both lists are emptied after the run, since their lines may name headings that were just
  // renamed or removed.
  ValRecherche->viderListe();
  ValRecherche->clearEditText();
  ValModification->viderListe();
  ValModification->clearEditText();
  NbreValRech->clear();
  NbreValModif->clear();
}

void Lexoj41F::MenuGeneral_Click() {
  // The menu hidden behind this screen is unloaded too before the main window shows.
  Screens::unload<Lexoj41F>();
  Screens::unload<Lexoj41>();
  Screens::show<shell::Lexora40>();
}

void Lexoj41F::Retour_Click() {
  Screens::unload<Lexoj41F>();
  // Shows again the menu that was hidden when this screen opened.
  Screens::show<Lexoj41>();
}

void Lexoj41F::closeEvent(QCloseEvent* e) try {
  // The close is refused and Back does the unloading. An exception goes to the shared error
  // handler instead of out of the event.
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace statistics
