// OK of the simple search: the filters and the layout are taken from the screen, then the
// first selected criterion runs. Each criterion opens the one document it found as a
// notice, lists what it found, or says why it found nothing.

#include "core/database.h"
#include "core/codes.h"
#include "core/comparison_key.h"
#include "core/documents.h"
#include "core/errors.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/role_codes.h"
#include "core/see_references.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "search/listehomonymes.h"
#include "search/lookups.h"
#include "search/rechdoc.h"
#include "search/result_list.h"
#include "search/state.h"

namespace search {

using core::FrEn;
using core::Trim;
using platform::ui::Screens;

namespace {

// Above this many documents confirmer asks the user before listing them; a count of 200 or fewer
// is accepted without a dialog, so 200 lists at once and 201 asks first.
constexpr int kSeuilConfirmation = 200;

// The French line is the same for every "no document" case; only the English half differs between
// the two variants below.
const char* const kAucunDocumentFr = "Aucun document correspondant à la sélection !!";
const char* const kAucunDocumentLaEn = "No document corresponding to the selection !!";
const char* const kAucunDocumentCeEn = "No document corresponding to this selection !!";

// Pairs the shared French text with the English line the caller passes, either kAucunDocumentLaEn
// or kAucunDocumentCeEn.
void aucunDocument(const char* en) {
  MessageRecherche(QString::fromUtf8(kAucunDocumentFr), QString::fromUtf8(en));
}

// The messages of the heading criteria: no heading, and no document through the filter.
struct MessagesVedette {
  const char *titreFr, *titreEn, *aucuneFr, *aucuneEn, *videFr, *videEn;
};

// Criteria 3 to 6 map onto the table by subtracting 3, so criterion 5 reads row 2, the collection
// messages. Only criteria 3 to 6 index the table, which is why only rechercherVedette calls this.
const MessagesVedette& messagesVedette(int critere) {
  // The row order must follow the criterion numbers: author 3, publisher 4, collection 5, subject
  // 6.
  static const MessagesVedette m[4] = {
      {"Recherche par Auteur  : ", "Search by Author  : ", "Pas d'auteur trouvé à ce nom !!",
       "No author found with this name !!", "Pas d'ouvrages trouvés pour l'auteur !!",
       "No document found for the author !!"},
      {"Recherche par Editeur : ", "Search by Publisher : ", "Pas d'éditeur trouvé à ce nom !!",
       "No publisher found with this name !!", "Pas d'ouvrages trouvés pour l'éditeur !!",
       "No document found for this publisher !!"},
      {"Recherche par Collection : ", "Search by Collection : ", "Pas de collection trouvée à ce nom !!",
       "No collection found with this name !!", "Pas d'ouvrages trouvés pour la collection !!",
       "No document found for this collection !!"},
      {"Recherche par Matière-Sujet : ", "Search by Subject : ", "Pas de sujet trouvé à ce nom !!",
       "No subject found with this name !!", "Pas d'ouvrages trouvés pour ce sujet !!",
       "No document found for this subject !!"},
  };
  return m[critere - 3];
}

// Turns the UTF-8 literals of the message table, accented French included, into QString.
QString fr(const char* s) { return QString::fromUtf8(s); }

// Uses the same numbering as messagesVedette: 3, 4 and 5 are matched, and every other criterion, 6
// included, becomes a subject.
SorteVedette sorteDuCritere(int critere) {
  switch (critere) {
    case 3: return SorteVedette::Auteur;
    case 4: return SorteVedette::Editeur;
    case 5: return SorteVedette::Collection;
    default: return SorteVedette::Matiere;
  }
}

}  // namespace

// Shown when a typed value begins several headings, just before their lines drop down. Both search
// screens call it, each passing the kind of heading involved.
void MessagePlusieursVedettes(SorteVedette sorte) {
  switch (sorte) {
    case SorteVedette::Auteur:
      return MessageRecherche(fr("Plusieurs auteurs commencent par ce nom, choisissez-en un dans la liste !!"),
                              fr("Several authors begin with this name, choose one in the list !!"));
    case SorteVedette::Editeur:
      return MessageRecherche(fr("Plusieurs éditeurs commencent par ce nom, choisissez-en un dans la liste !!"),
                              fr("Several publishers begin with this name, choose one in the list !!"));
    case SorteVedette::Collection:
      return MessageRecherche(fr("Plusieurs collections commencent par ce nom, choisissez-en une dans la liste !!"),
                              fr("Several collections begin with this name, choose one in the list !!"));
    case SorteVedette::Matiere:
      return MessageRecherche(fr("Plusieurs sujets commencent par ce nom, choisissez-en un dans la liste !!"),
                              fr("Several subjects begin with this name, choose one in the list !!"));
  }
}

// Returns true at once for counts up to kSeuilConfirmation; above it, returns true only when the
// user answers Ok. The count is written into both languages of the question.
bool Rechdoc::confirmer(int count) {
  if (count <= kSeuilConfirmation) return true;
  return platform::ui::dialogs().message(
             FrEn(QStringLiteral("Avant sélection, ") + core::Str(count) +
                      QStringLiteral(" documents trouvés !! Voulez vous continuer ?"),
                  QStringLiteral("Before selection, ") + core::Str(count) + QStringLiteral(" documents found !! Continue ?")),
             platform::ui::Icon::Question, platform::ui::Buttons::OkCancel, core::TitreMessages) ==
         platform::ui::Answer::Ok;
}

// listes is the number of lines actually filled and trouves the raw count; both go to
// TexteCompteListe for the label. The search screen is unloaded before the list is shown, and the
// selection flag picks row 1 when true and row 0 when false.
void Rechdoc::montrerListe(int listes, int trouves, bool selection) {
  ListeHomonymes* liste = Screens::get<ListeHomonymes>();
  liste->Etiquette1->setText(TexteCompteListe(listes, trouves));
  NbLivresTrouves = listes;
  Screens::unload<Rechdoc>();
  Screens::show<ListeHomonymes>();
  liste->SelectionnerLigne(selection ? 1 : 0);
}

// Class, Dewey and place criteria: the link rows in ResultatA are listed; when the filter
// keeps none of them the search ends quietly and the screen stays.
void Rechdoc::listerLiens(int count) {
  // The PatienceListe lives only in the inner block, so it is gone before the screens change
  // below.
  int listes = 0;
  {
    PatienceListe patience(count);
    listes = RemplirListeTrouvesLiens(count);
  }
  // listes can be 0 while count is not, when the filters reject every row; the list screen is
  // dropped and no message is shown.
  if (listes == 0) {
    Screens::unload<ListeHomonymes>();
    return;
  }
  montrerListe(listes, count, true);
}

// Builds a one-entry, 1-based list from NoLivreCourant, so callers must set that number first.
// Both search screens are unloaded, then the notice display for the layout is called: slot 1 when
// PresentationNormale is 1, slot 0 otherwise. If that slot holds no function, nothing opens.
void Rechdoc::ouvrirNoticeDirecte() {
  PositionListe = 1;
  NbLivresTrouves = 1;
  ListeNoLivres[1] = QString::number(NoLivreCourant);
  Screens::unload<Rechdoc>();
  Screens::unload<ListeHomonymes>();
  const int presentation = PresentationNormale == 1 ? 1 : 0;
  if (const auto& afficher = AfficherNotice[std::size_t(presentation)]) afficher();
}

void Rechdoc::Valider_Click() {
  // The wait cursor and the read transaction span both trapped blocks, so the filter setup and the
  // criterion search run under one read transaction.
  platform::ui::WaitCursor sablier;
  platform::db::ReadTransaction lecture(core::db());
  core::runTrapped([this] {
    // Media filter: the first option selected, else the user medium named in Support.
    if (Livre_livre->isChecked()) FiltreSupport = 1;
    else if (disque->isChecked()) FiltreSupport = 2;
    else if (Video->isChecked()) FiltreSupport = 3;
    else if (CDRom->isChecked()) FiltreSupport = 4;
    else if (Toutsupport->isChecked()) FiltreSupport = 0;
    else {
      // No standard medium is checked. The filter code becomes the first character of the medium
      // table entry whose text equals the Support box; a later equal entry overwrites an earlier
      // one, and with no match the code stays empty.
      FiltreSupport = 5;
      CodeSupportFiltre.clear();
      const int n = core::ChargerSupports();
      for (int i = 1; i <= n; ++i)
        if (core::TableSupports[std::size_t(i)] == Support->currentText())
          CodeSupportFiltre = core::TableSupports[std::size_t(i)].left(1);
    }
    // When none of the three fund options is checked, FiltreFonds keeps whatever value it had;
    // PresentationNormale below behaves the same way.
    if (Adulte->isChecked()) FiltreFonds = 1;
    else if (Jeune->isChecked()) FiltreFonds = 2;
    else if (totalitefonds->isChecked()) FiltreFonds = 0;
    if (ISBD->isChecked()) PresentationNormale = 0;
    else if (Utilisateur->isChecked()) PresentationNormale = 1;
    OrigineRecherche = 1;
  });
  core::runTrapped([this] {
    // Only the first checked criterion runs, tested in this order; when none is checked, OK does
    // nothing after setting the filters.
    if (Mot_titre->isChecked()) rechercherTitre(true);
    else if (Titre->isChecked()) rechercherTitre(false);
    else if (AuteurSel->isChecked()) rechercherVedette(3);
    else if (Editeur->isChecked()) rechercherVedette(4);
    else if (Collection->isChecked()) rechercherVedette(5);
    else if (Matiere->isChecked()) rechercherVedette(6);
    else if (CodeGenre->isChecked()) rechercherGenre();
    else if (Dewey1->isChecked()) rechercherDewey(true);
    else if (Dewey2->isChecked()) rechercherDewey(false);
    else if (Numero->isChecked()) rechercherCodeBarre();
    else if (No_Lexo->isChecked()) rechercherNumero();
    else if (Ch_localisation->isChecked()) rechercherLocalisation();
  });
}

// Criteria 1 and 2: a word anywhere in the title keys, or the beginning of a title key.
void Rechdoc::rechercherTitre(bool motDuTitre) {
  // The value is trimmed before the length check, so " a " counts as one character and is refused.
  const QString valeur = Trim(ValRecherche->currentText());
  const QString nonTrouve =
      FrEn(QStringLiteral("Titre d'ouvrage: ") + valeur + QStringLiteral(" non trouvé !!"),
           QStringLiteral("Title of the book  ") + valeur + QStringLiteral(" not found !!"));
  // Used both when no title key matches and when the filters reject every matching title.
  auto messageTitre = [&] {
    platform::ui::dialogs().beep();
    platform::ui::dialogs().message(nonTrouve, platform::ui::Icon::Information, platform::ui::Buttons::Ok,
                                    core::TitreMessages);
  };
  if (valeur.size() < 2) {
    MessageRecherche(QStringLiteral("2 caractères minimum, SVP !!"), QStringLiteral("2 caracters at least, Please !!"));
    return;
  }
  std::vector<LigneTitre> titres;
  // The word search stores its key in CleTitreRecherche and reads every title containing it. The
  // beginning search stores a 20-character key in TitreCompCourant and reads the lines for the
  // keys ClesDebutTitre gives.
  if (motDuTitre) {
    CleTitreRecherche = core::CalculerComp(valeur, 0, 1);
    titres = LignesTitresContenant(CleTitreRecherche);
  } else {
    TitreCompCourant = core::CalculerComp(valeur, 20, 1);
    titres = LignesTitres(core::ClesDebutTitre(valeur, 20));
  }
  const int count = int(titres.size());
  // NbTrouves takes the raw count before the confirmation, so it is set even when the user
  // cancels.
  core::NbTrouves = count;
  if (count == 0) return messageTitre();
  if (!confirmer(count)) return;
  NouvelleListe(FrEn(QStringLiteral("Recherche par Titre : "), QStringLiteral("Search by Title : ")) + valeur);
  int listes = 0;
  {
    PatienceListe patience(count);
    listes = RemplirListeTitres(titres);
  }
  if (listes == 0) {
    Screens::unload<ListeHomonymes>();
    return messageTitre();
  }
  // A single raw hit skips the list: its number is read back from the first list slot and the
  // notice opens directly.
  if (count == 1) {
    NoLivreCourant = core::Val(ListeNoLivres[1]);
    return ouvrirNoticeDirecte();
  }
  montrerListe(listes, count, true);
}

// Criteria 3 to 6: author, publisher, series, subject, matched exactly on the picked line.
void Rechdoc::rechercherVedette(int critere) {
  const MessagesVedette& m = messagesVedette(critere);
  // Not trimmed: author lines are cut at fixed columns below.
  const QString valeur = ValRecherche->currentText();
  auto sansVedette = [&] {
    MessageRecherche(fr(m.aucuneFr), fr(m.aucuneEn));
    core::RetourRecherche();
  };
  // The author criterion clears NoLivreCourant here; the other three clear it right after their
  // heading lookup.
  if (critere == 3) NoLivreCourant = 0;
  int count = 0;
  long long numero = 0;
  // Only author and subject lines can be see-references. The number comes from the item data of
  // the exact, case-sensitive matching line; failing that, it is parsed from the line's last 10
  // characters.
  bool renvoi = (critere == 3 || critere == 6) && core::EstLigneRenvoi(valeur);
  if (renvoi) {
    // A see-reference line leads to the accepted heading stored with it.
    const int i = ValRecherche->findText(valeur, Qt::MatchExactly | Qt::MatchCaseSensitive);
    numero = i >= 0 && ValRecherche->itemData(i).isValid() ? ValRecherche->itemData(i).toLongLong()
                                                           : core::Val(valeur.right(10));
    if (critere == 3) NoAuteurCourant = numero;
    else NoMatiereCourant = numero;
  } else {
    switch (critere) {
      case 3: {
        // An author line holds the name in its first 50 characters and the role in the 20
        // characters from position 53; the role text is turned into its code for the lookup.
        const QString cle = core::CalculerComp(valeur.left(50), 20, 0);
        const QString role = core::CodeFonctionAuteur(Trim(valeur.mid(53, 20)));
        core::RechercherAuteurs(cle, role, 21, count);
        if (count > 0) TrouverNoAuteur(valeur.left(50), NoAuteurCourant, count);
        numero = NoAuteurCourant;
        break;
      }
      case 4:
        core::RechercherEditeurs(core::CalculerComp(valeur, 20, 0), 20, count);
        NoLivreCourant = 0;
        if (count > 0) TrouverNoEditeur(valeur, NoEditeurCourant, count);
        numero = NoEditeurCourant;
        break;
      case 5:
        core::RechercherCollections(core::CalculerComp(valeur, 20, 0), 20, count);
        NoLivreCourant = 0;
        if (count > 0) TrouverNoCollection(valeur, NoCollectionCourant, count);
        numero = NoCollectionCourant;
        break;
      default:
        core::RechercherMatieres(core::CalculerComp(valeur, 20, 0), 20, count);
        NoLivreCourant = 0;
        if (count > 0) TrouverNoMatiere(valeur, NoMatiereCourant, count);
        numero = NoMatiereCourant;
        break;
    }
    // Either no heading matched the key or none matched the exact line text.
    if (count == 0 || numero == 0) {
      // Not a line of the list: a value typed names the heading whose key it is, or the only
      // one it begins, as if that heading's line had been picked.
      const VedettesTapees tapees = ChercherVedettesTapees(sorteDuCritere(critere), valeur);
      if (tapees.numeros.empty()) return sansVedette();
      // Several headings begin with the value: the search stops here and resumes on the next OK,
      // after the user picks a line.
      if (tapees.numeros.size() > 1) return choisirVedette(critere, valeur);
      numero = tapees.numeros.front();
      // The typed lookup tells whether it went through a see-reference, which decides below
      // whether an empty count reports a missing heading.
      renvoi = tapees.parRenvoi;
      switch (critere) {
        case 3: NoAuteurCourant = numero; break;
        case 4: NoEditeurCourant = numero; break;
        case 5: NoCollectionCourant = numero; break;
        default: NoMatiereCourant = numero; break;
      }
    }
  }
  // The count is reused to receive the number of documents linked to the heading.
  count = 0;
  std::vector<long long> documents;  // an author's, read from the links' index alone
  switch (critere) {
    case 3:
      documents = DocumentsAuteur(numero);
      count = int(documents.size());
      break;
    case 4: core::OuvrirLiensEditeur(numero, count); break;
    case 5: core::OuvrirLiensCollection(numero, count); break;
    default: core::OuvrirLiensMatiere(numero, count); break;
  }
  core::NbTrouves = count;
  // A see-reference with no documents does not say the heading is missing; it goes on to the list
  // fill. The confirmation is asked only when there is something to count.
  if (count == 0 && !renvoi) return sansVedette();
  if (count > 0 && !confirmer(count)) return;
  NouvelleListe(FrEn(fr(m.titreFr), fr(m.titreEn)) + Trim(valeur));
  int listes = 0;
  {
    PatienceListe patience(count);
    listes = critere == 3 ? RemplirListeDocuments(documents) : RemplirListeTrouvesLiens(count);
  }
  // The heading exists but the filters rejected every document: the heading's own "no document"
  // message is shown and the search screen is restored.
  if (listes == 0) {
    MessageRecherche(fr(m.videFr), fr(m.videEn));
    core::RetourRecherche();
    return;
  }
  // Author and subject lists start with row 1 selected, publisher and collection lists with row 0.
  montrerListe(listes, count, critere == 3 || critere == 6);
}

// A typed value that begins several headings: their lines are dropped down for the user to
// pick one, and the search waits for it.
void Rechdoc::choisirVedette(int critere, const QString& valeur) {
  // The drop-down is filled from the value and its key, the message is shown, then the list opens
  // for the user to pick from.
  DeroulerOuCompleter(valeur, core::CalculerComp(valeur, 20, 0));
  MessagePlusieursVedettes(sorteDuCritere(critere));
  ValRecherche->showPopup();
}

void Rechdoc::rechercherGenre() {
  const QString valeur = ValRecherche->currentText();
  int count = 0;
  ChargerTableauGenres(count);
  // When no classification line matches, the code stays blank, no links are opened, and the count
  // of 0 gives the "no document" message.
  TrouverCodeGenre(valeur, core::CodeGenreCourant, count);
  count = 0;
  if (!core::isBlank(core::CodeGenreCourant)) OuvrirLiensGenre(core::CodeGenreCourant, count);
  core::NbTrouves = count;
  if (count == 0) return aucunDocument(kAucunDocumentLaEn);
  if (!confirmer(count)) return;
  NouvelleListe(FrEn(QStringLiteral("Recherche par Classement : "), QStringLiteral("Search by Classification : ")) +
                Trim(valeur));
  listerLiens(count);
}

void Rechdoc::rechercherDewey(bool livre) {
  const QString valeur = ValRecherche->currentText();
  // The list title is set before the entry is looked up, which is why both failure paths below
  // unload the list screen.
  NouvelleListe(FrEn(QStringLiteral("Recherche par dewey : "), QStringLiteral("Search by dewey : ")) + Trim(valeur));
  // The entry is looked for among the entries the value list holds, each with its number.
  const QString cle = core::Pad(CleDeweyChoisie(valeur), 9);
  long long numero = 0;
  for (int i = 0; i < ValRecherche->count() && numero == 0; ++i)
    if (core::Pad(CleDeweyChoisie(ValRecherche->itemText(i)), 9) == cle) numero = ValRecherche->itemData(i).toLongLong();
  int count = 0;
  (livre ? NoDeweyLivreCourant : NoDeweyAVCourant) = numero;
  count = 0;
  if (numero != 0) {
    if (livre) OuvrirLiensDeweyLivre(numero, count);
    else OuvrirLiensDeweyAudiovisuel(numero, count);
  }
  core::NbTrouves = count;
  if (count == 0) {
    Screens::unload<ListeHomonymes>();
    return aucunDocument(kAucunDocumentLaEn);
  }
  if (!confirmer(count)) {
    Screens::unload<ListeHomonymes>();
    return;
  }
  listerLiens(count);
}

// An identifier must name exactly one document: none gives the "no document" message, several a
// warning, and only one opens its notice.
void Rechdoc::rechercherCodeBarre() {
  int count = 0;
  RechercherLivreCodeBarre(ValRecherche->currentText(), count);
  core::NbTrouves = count;
  if (count == 0) return aucunDocument(kAucunDocumentCeEn);
  if (count > 1) {
    platform::ui::dialogs().message(
        FrEn(QStringLiteral("Plusieurs documents correspondant à ce numéro d'identification !!"),
             QStringLiteral("Many documents corresponding to this identification number !!")),
        platform::ui::Icon::Information, platform::ui::Buttons::Ok, core::TitreMessages);
    return;
  }
  core::IndiceTravail = 1;
  ouvrirNoticeDirecte();
}

void Rechdoc::rechercherNumero() {
  const QString valeur = ValRecherche->currentText();
  // Without a dash the value is one internal number; with a dash it is a range, for example
  // "12-40" gives 12 and 40, each parsed by Val and turned back into text.
  const int tiret = int(valeur.indexOf(QLatin1Char('-')));
  if (tiret < 0) {
    const long long numero = core::Val(valeur);
    if (numero == 0) {
      platform::ui::dialogs().message(FrEn(QStringLiteral("Numéro interne nul !!"), QStringLiteral("null Inside number !!")),
                                      platform::ui::Icon::Question, platform::ui::Buttons::OkCancel,
                                      core::TitreMessages);
      return;
    }
    // A number under the counter may belong to a deleted document: it is looked up first.
    NoLivreCourant = numero;
    // Numbers above the counter or below 0 are refused before any read; inside that range, a read
    // that returns 0 means no record exists for the number.
    if (numero > core::CompteurLivres || numero < 0 || core::LireFicheLivre() == 0)
      return aucunDocument(kAucunDocumentCeEn);
    core::IndiceTravail = 1;
    return ouvrirNoticeDirecte();
  }
  const QString a = valeur.left(tiret);
  const QString b = valeur.mid(tiret + 1, 20);
  int count = 0;
  RechercherLivresEntreNumeros(QString::number(core::Val(a)), QString::number(core::Val(b)), count);
  core::NbTrouves = count;
  NouvelleListe(FrEn(QStringLiteral("Recherche par No interne : "), QStringLiteral("Search by Internal No : ")) +
                Trim(valeur));
  int listes = 0;
  {
    PatienceListe patience(count);
    // No empty check follows: montrerListe runs whatever listes is, and the range list starts with
    // row 0 selected.
    listes = RemplirListeTrouvesLivres(count);
  }
  montrerListe(listes, count, false);
}

void Rechdoc::rechercherLocalisation() {
  const QString valeur = ValRecherche->currentText();
  // The place key is the first 15 characters of the value, padded to 15.
  const QString cle = core::Pad(valeur.left(15), 15);
  int count = 0;
  // Only a place whose code is the key itself counts: a number left by an earlier search
  // must not stand for it.
  core::NouveauNumero = 0;
  core::RechercherLocalisations(cle, 15, count);
  const long long lieu = core::NouveauNumero;
  if (count == 0 || lieu == 0) return aucunDocument(kAucunDocumentCeEn);
  count = 0;
  core::OuvrirLiensLocalisation(lieu, 0, count);
  core::NbTrouves = count;
  // The place exists but no document is linked to it.
  if (count == 0) return aucunDocument(kAucunDocumentLaEn);
  if (!confirmer(count)) return;
  NouvelleListe(FrEn(QStringLiteral("Recherche par localisation : "), QStringLiteral("Search by storage place : ")) +
                Trim(valeur));
  listerLiens(count);
}

}  // namespace search
