/*
 * Prints document lists grouped under headings, or one line per document reference, onto the
 * surface from Sortie(), with page checks on paper and on screen. ImprimerGroupes drives every
 * heading list: a ListeGroupee supplies the opener for headings between the two bounds, an
 * optional row filter, the heading text and the opener of each heading's document links, and Dewey
 * fills one in for both Dewey kinds. ImprimerReferences drives the title and owner lists, which
 * have no headings. Both walk rows the openers leave in core::ResultatC or core::ResultatA, set
 * core::NoLivreCourant before LireDocument, and count three lines per document through
 * CompterDocument before ImprimerDocument prints it.
 */
#include "printing/heading_lists.h"

#include <functional>

#include "core/database.h"
#include "core/documents.h"
#include "core/filing.h"
#include "core/list_openers.h"
#include "core/role_codes.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "printing/frame.h"
#include "printing/state.h"
#include "search/lookups.h"
#include "search/state.h"

namespace printing {

using core::FrEn;
using core::Trim;
using platform::db::Recordset;
using platform::print::Surface;

namespace {

using Ouvreur = std::function<int(const QString&, const QString&, int&)>;
// The question for document checks; when ControleEcran returns false after it, the list stops.
const QString kQuestion = QStringLiteral("Do you want to continue the list ?");

QString champ(const char* nom) { return Champ(nom); }
// TaillePolice holds the chosen size as text; Val turns it into the number PoliceListe uses, two
// points more for headings.
double taille() { return double(core::Val(TaillePolice)); }

// Joins a title to its author, in the interface language chosen through FrEn.
QString De() { return FrEn(QStringLiteral("   de "), QStringLiteral("   By ")); }

// Pads the Dewey key to nine characters and cuts it in groups of three: a key 512300100 shows as
// 512.300 100.
QString DeweyAffiche(const QString& cle) {
  const QString d = core::Pad(cle, 9);
  return d.mid(0, 3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char(' ') + d.mid(6, 3);
}

// Every list line gets the face chosen in the dialog (NomPolice); only headings are bold.
void PoliceListe(Surface& s, bool gras, double points) {
  s.FontName = NomPolice;
  s.FontBold = gras;
  s.FontSize = points;
}

// A document of a list: its card when labels are chosen; otherwise an empty line, the
// document line and the detail line, then its free text when asked.
void ImprimerDocument(const QString& ligne, const QString& detail) {
  if (ListeEtiquettes()) {
    ImprimerFicheISBD();
    return;
  }
  Surface& s = Sortie();
  s.Print();
  PoliceListe(s, false, taille());
  LigneImpression = ligne;
  ImprimerLigne();
  LigneImpression = detail;
  ImprimerLigne();
  if (TexteLibreDemande()) ImprimerTexteLibre();
}

// Counts a document, then the page checks before it; false when the user stops the run.
bool CompterDocument(long long seuilImprimante, const QString& question) {
  // Three lines match what ImprimerDocument prints: the empty line, the document line and the
  // detail line. The printer check comes before the screen question.
  LignesPage += 3;
  LignesEcran += 3;
  ControleImprimante(seuilImprimante);
  return ControleEcran(question);
}

// How one heading list differs from the others.
struct ListeGroupee {
  QString titreFr, titreEn;
  QString videFr, videEn;
  // Opens the headings between the bounds and sets their count in its int argument;
  // ImprimerGroupes reads the rows from core::ResultatC and ignores the returned int.
  Ouvreur ouvrir;
  // Runs on each heading row before any check or link lookup; false skips the row. The default
  // keeps every row.
  std::function<bool(const Recordset&)> retenue = [](const Recordset&) { return true; };
  // Builds the bold heading line from the heading row.
  std::function<QString(const Recordset&)> entete;
  // Opens the document links of a heading row and sets their count; the links are read from
  // core::ResultatA.
  std::function<int(const Recordset&, int&)> liens;
  // Author and subject lists: checks before each heading, a heading counted 3 lines, the
  // documents checked at 63 on paper.
  bool controleEntete = false;
  QString questionEntete = kQuestion;
  bool partieAuteur = true;        // "   de " and the first author after the title
  // Tells LigneDetail which parts to leave out or add, such as a field the heading already shows.
  PiecesDetail pieces;
};

// Prints each kept heading, then its linked documents. When the bounds hold no heading, only a
// not-found message appears and TerminerListe is not called.
void ImprimerGroupes(const ListeGroupee& l, const QString& debut, const QString& fin) {
  int n = 0;
  l.ouvrir(debut, fin, n);
  if (n == 0) {
    PasTrouve(l.videFr, l.videEn);
    return;
  }
  // Held for the whole loop, while the link opener of each heading fills core::ResultatA.
  const Recordset entrees = core::ResultatC;
  DebutListe = 1;
  FinListe = n;
  PreparerJauge(0, n);
  if (SortieEcran()) MontrerApercu();
  if (ListeStandard()) NouvelleEntete(FrEn(l.titreFr, l.titreEn));
  // With controleEntete, each heading is checked at 60 lines and its documents at 63; other lists
  // check documents at 60.
  const long long seuilDocument = l.controleEntete ? 63 : 60;

  for (NoEntree = DebutListe; NoEntree <= FinListe; ++NoEntree) {
    Recordset e = entrees;
    // NoEntree counts from 1 to n, but rows are numbered from 0.
    e.moveTo(int(NoEntree - 1));
    AvancerJauge(NoEntree);
    // The author and subject filters also set the current search number, even for rows they then
    // drop.
    if (!l.retenue(e)) continue;
    if (l.controleEntete) {
      ControleImprimante(60);
      // A refusal ends the run here, before the heading is printed.
      if (!ControleEcran(l.questionEntete)) return;
    }
    int nd = 0;
    l.liens(e, nd);
    // A heading with no linked documents prints nothing, not even its heading line.
    if (nd == 0) continue;
    const Recordset liens = core::ResultatA;
    // With labels chosen no heading line is printed; each document becomes a card in
    // ImprimerDocument.
    if (!ListeEtiquettes()) {
      Surface& s = Sortie();
      // Headings are bold and two points larger: a size of 10 prints them at 12.
      PoliceListe(s, true, taille() + 2);
      s.Print();
      LigneImpression = l.entete(e);
      ImprimerLigne();
    }
    if (l.controleEntete) {
      LignesPage += 3;
      LignesEcran += 3;
    }
    for (int j = 0; j < nd; ++j) {
      Recordset lien = liens;
      lien.moveTo(j);
      // LireDocument reads the document whose number is set here; champ then reads that document's
      // fields.
      core::NoLivreCourant = lien.number(QStringLiteral("no_livre"));
      // A link left behind by a document that no longer exists is passed over.
      if (!LireDocument()) continue;
      // Only documents that exist are counted, so a stale link takes no lines and asks nothing.
      if (!CompterDocument(seuilDocument, kQuestion)) return;
      // Three spaces, medium, two spaces, section, three spaces, trimmed title; then the first
      // author unless the heading is the author; then location and barcode parts.
      QString ligne = core::Space(3) + champ("support") + core::Space(2) + champ("Section") + core::Space(3) +
                      Trim(champ("titre"));
      if (l.partieAuteur) ligne += De() + Trim(champ("Auteur1"));
      ligne += PieceLieu() + PieceCodeBarre();
      ImprimerDocument(ligne, LigneDetail(l.pieces));
    }
  }
  TerminerListe();
}

// Book and audiovisual Dewey lists differ only in titles, openers and the search variable that
// gets the current Dewey number.
ListeGroupee Dewey(bool livre) {
  ListeGroupee l;
  l.titreFr = livre ? QStringLiteral("Liste par dewey livre") : QStringLiteral("Liste par dewey audiovisuel");
  l.titreEn = livre ? QStringLiteral("List by book dewey") : QStringLiteral("List by audiovisual dewey");
  l.videFr = QStringLiteral("Pas de dewey trouvés !");
  l.videEn = QStringLiteral("No dewey find !");
  l.ouvrir = livre ? core::OuvrirListeDeweyLivre : core::OuvrirListeDeweyAudiovisuel;
  // Heading: the formatted Dewey number, five spaces, then its label.
  l.entete = [](const Recordset& e) {
    return DeweyAffiche(e.str(QStringLiteral("Dewey"))) + core::Space(5) + e.str(QStringLiteral("Libelle"));
  };
  l.liens = [livre](const Recordset& e, int& n) {
    const long long no = e.number(QStringLiteral("No_int_dewey"));
    if (livre) search::NoDeweyLivreCourant = no;
    else search::NoDeweyAVCourant = no;
    return livre ? search::OuvrirLiensDeweyLivre(no, n) : search::OuvrirLiensDeweyAudiovisuel(no, n);
  };
  // The heading already shows the number, so class and Dewey are left out of the detail line and
  // the final classification is added.
  l.pieces = {.classe = false, .dewey = false, .classementFinal = true};
  return l;
}

// The title and owner lists: one entry per reference, the document line built by `ligne`
// from the reference (empty: the reference leads nowhere and is passed over).
void ImprimerReferences(int n, const Recordset& references, bool cacherDialogue, const QString& titre,
                        const std::function<long long(const Recordset&)>& document,
                        const std::function<QString(const Recordset&)>& ligne, const PiecesDetail& pieces) {
  DebutListe = 1;
  FinListe = n;
  // cacherDialogue picks the gauge's first argument (0 when true, 1 when false) and is passed
  // twice to MontrerApercu. The title list passes false, the owner list true.
  PreparerJauge(cacherDialogue ? 0 : 1, n);
  if (SortieEcran()) MontrerApercu(cacherDialogue, cacherDialogue);
  if (ListeStandard()) NouvelleEntete(titre);
  for (NoEntree = DebutListe; NoEntree <= FinListe; ++NoEntree) {
    Recordset r = references;
    r.moveTo(int(NoEntree - 1));
    AvancerJauge(NoEntree);
    // The reference row gives the document number, and LireDocument must succeed before ligne
    // runs, because ligne reads the document's fields through champ.
    core::NoLivreCourant = document(r);
    if (!LireDocument()) continue;
    const QString texte = ligne(r);
    // Only a null string skips the entry; an empty but non-null line would still be printed.
    if (texte.isNull()) continue;
    // Counted after the line is built, so skipped references take no lines.
    if (!CompterDocument(60, kQuestion)) return;
    ImprimerDocument(texte, LigneDetail(pieces));
  }
  TerminerListe();
}

}  // namespace

void ImprimerListeAuteurs(const QString& debut, const QString& fin) {
  ListeGroupee l;
  l.titreFr = QStringLiteral("Liste par auteur");
  l.titreEn = QStringLiteral("List by author");
  l.videFr = QStringLiteral("Pas d'auteurs trouvés !");
  l.videEn = QStringLiteral("No author find !");
  l.ouvrir = core::OuvrirListeAuteurs;
  // Only rows whose CodeAR is A are listed; the current author number is set for every row before
  // the test.
  l.retenue = [](const Recordset& e) {
    search::NoAuteurCourant = e.number(QStringLiteral("No_int_auteur"));
    return e.str(QStringLiteral("CodeAR")) == QLatin1String("A");
  };
  l.entete = [](const Recordset& e) {
    const QString nom = Trim(e.str(QStringLiteral("auteur")));
    const QString role = core::LibelleFonctionAuteur(e.str(QStringLiteral("Codauteur")));
    // A name of just A prints as the anonymous-author label; the role label follows in brackets,
    // as in Name     (role).
    return (nom == QLatin1String("A") ? FrEn(QStringLiteral("Auteur Anonyme"), QStringLiteral("Anonymous Author")) : nom) +
           QStringLiteral("     (") + Trim(role) + QLatin1Char(')');
  };
  l.liens = [](const Recordset& e, int& n) { return core::OuvrirLiensAuteur(e.number(QStringLiteral("No_int_auteur")), n); };
  l.controleEntete = true;
  l.questionEntete = QStringLiteral("Do You want to continue the list ?");
  // The heading is the author, so document lines leave out the first author.
  l.partieAuteur = false;
  ImprimerGroupes(l, debut, fin);
}

void ImprimerListeMatieres(const QString& debut, const QString& fin) {
  ListeGroupee l;
  l.titreFr = QStringLiteral("Liste par sujet-matière");
  l.titreEn = QStringLiteral("List by subject");
  l.videFr = QStringLiteral("Pas de sujet-matière trouvés !");
  l.videEn = QStringLiteral("No subject find !");
  l.ouvrir = core::OuvrirListeMatieres;
  l.retenue = [](const Recordset& e) {
    search::NoMatiereCourant = e.number(QStringLiteral("No_int_mat"));
    // Only rows whose CodeMR is M are listed; the current subject number is set before the test.
    return e.str(QStringLiteral("CodeMR")) == QLatin1String("M");
  };
  l.entete = [](const Recordset& e) { return Trim(e.str(QStringLiteral("vedette"))); };
  l.liens = [](const Recordset& e, int& n) { return core::OuvrirLiensMatiere(e.number(QStringLiteral("No_int_mat")), n); };
  l.controleEntete = true;
  l.partieAuteur = false;
  ImprimerGroupes(l, debut, fin);
}

void ImprimerListeCollections(const QString& debut, const QString& fin) {
  ListeGroupee l;
  l.titreFr = QStringLiteral("Liste par collection");
  l.titreEn = QStringLiteral("List by collection");
  l.videFr = QStringLiteral("Pas de collections trouvées !");
  l.videEn = QStringLiteral("No collection find !");
  l.ouvrir = core::OuvrirListeCollections;
  l.entete = [](const Recordset& e) { return Trim(e.str(QStringLiteral("Collection"))); };
  l.liens = [](const Recordset& e, int& n) {
    search::NoCollectionCourant = e.number(QStringLiteral("No_int_collec"));
    return core::OuvrirLiensCollection(search::NoCollectionCourant, n);
  };
  // The heading names the collection, so the detail line leaves it out.
  l.pieces = {.collection = false};
  ImprimerGroupes(l, debut, fin);
}

void ImprimerListeEditeurs(const QString& debut, const QString& fin) {
  ListeGroupee l;
  l.titreFr = QStringLiteral("Liste par éditeur");
  l.titreEn = QStringLiteral("List by publisher");
  l.videFr = QStringLiteral("Pas d'éditeurs trouvés !");
  l.videEn = QStringLiteral("No publisher find !");
  l.ouvrir = core::OuvrirListeEditeurs;
  l.entete = [](const Recordset& e) { return Trim(e.str(QStringLiteral("editeur"))); };
  l.liens = [](const Recordset& e, int& n) {
    search::NoEditeurCourant = e.number(QStringLiteral("No_int_editeur"));
    return core::OuvrirLiensEditeur(search::NoEditeurCourant, n);
  };
  // The heading names the publisher, so both publisher parts of the detail line are left out.
  l.pieces = {.editeur = false, .editeur2 = false};
  ImprimerGroupes(l, debut, fin);
}

void ImprimerListeClassements(const QString& debut, const QString& fin) {
  ListeGroupee l;
  l.titreFr = QStringLiteral("Liste par classement");
  l.titreEn = QStringLiteral("List by classification");
  l.videFr = QStringLiteral("Pas de classements trouvés !");
  l.videEn = QStringLiteral("No classification find !");
  // Runs on the genre table: codegenre and Libelle make the heading, and core::CodeGenreCourant
  // holds the code that search::OuvrirLiensGenre takes.
  l.ouvrir = core::OuvrirListeGenres;
  l.entete = [](const Recordset& e) {
    return Trim(e.str(QStringLiteral("codegenre"))) + core::Space(5) + e.str(QStringLiteral("Libelle"));
  };
  l.liens = [](const Recordset& e, int& n) {
    core::CodeGenreCourant = e.str(QStringLiteral("codegenre"));
    return search::OuvrirLiensGenre(core::CodeGenreCourant, n);
  };
  // The heading is the class code, so the detail line leaves it out.
  l.pieces = {.classe = false};
  ImprimerGroupes(l, debut, fin);
}

void ImprimerListeDeweyLivre(const QString& debut, const QString& fin) { ImprimerGroupes(Dewey(true), debut, fin); }

void ImprimerListeDeweyAudiovisuel(const QString& debut, const QString& fin) {
  ImprimerGroupes(Dewey(false), debut, fin);
}

void ImprimerListeTitres(const QString& debut, const QString& fin) {
  int n = 0;
  core::OuvrirListeTitres(debut, fin, n);
  if (n == 0) {
    PasTrouve(QStringLiteral("Pas de titres trouvés !"), QStringLiteral("No titles found !"));
    return;
  }
  // Title rows come from core::ResultatA, not ResultatC as in the grouped lists; Adrliv gives each
  // row's document.
  const Recordset index = core::ResultatA;
  // The preview is shown over the dialog, which stays, and is not cleared: a second list
  // follows the first.
  ImprimerReferences(
      n, index, false, FrEn(QStringLiteral("Liste par titre"), QStringLiteral("List by title")),
      [](const Recordset& r) { return r.number(QStringLiteral("Adrliv")); },
      [](const Recordset& r) -> QString {
        QString partie;
        // codetit A marks an other-title row: the text and author come from Autre_titre through
        // No_aut_titre, not from the document.
        if (r.str(QStringLiteral("codetit")) == QLatin1String("A")) {
          // Built on the first call and kept for every later one; only the bound value changes.
          static const platform::db::Shape forme = platform::db::Shape::select(
              QStringLiteral("Autre_titre"), {"titre", "auteur"}, {"No_int_aut_titre"}, nullptr, 1);
          platform::db::Statement autre(core::db(), forme);
          autre.bind(1, r.field(QStringLiteral("No_aut_titre")));
          if (!autre.step()) return {};  // an other title deleted since: passed over
          partie = Trim(autre.text(0)) + De() + Trim(autre.text(1));
        } else {
          const QString noStit = r.str(QStringLiteral("NoStit"));
          // NoStit 1 or 2 picks the matching subtitle field of the document; any other value uses
          // the main title.
          const char* source = noStit == QLatin1String("1") ? "Stitre1" : noStit == QLatin1String("2") ? "Stitre2" : "titre";
          partie = Trim(champ(source)) + De() + Trim(champ("Auteur1"));
        }
        // Unlike the grouped lists, this line has no three-space indent.
        return champ("support") + core::Space(2) + champ("Section") + core::Space(3) + partie + PieceLieu() +
               PieceCodeBarre();
      },
      {.extensionCollection = true});
}

void ImprimerListeProprietaires(const QString& debut, const QString& fin) {
  int n = 0;
  core::OuvrirListeProprietaires(debut, fin, n);
  if (n == 0) return;  // no owner between the bounds: nothing, not even a message
  // Owner rows come from core::ResultatC; no_livre gives each row's document.
  const Recordset liens = core::ResultatC;
  ImprimerReferences(
      n, liens, true, FrEn(QStringLiteral("Liste par propriétaire"), QStringLiteral("List by owner")),
      [](const Recordset& r) { return r.number(QStringLiteral("no_livre")); },
      [](const Recordset&) {
        // The line starts with the document's Don field and a slash, then medium, section, title
        // and first author as in the other lists.
        return champ("Don") + QStringLiteral(" / ") + champ("support") + core::Space(2) + champ("Section") +
               core::Space(3) + Trim(champ("titre")) + De() + Trim(champ("Auteur1")) + PieceLieu() + PieceCodeBarre();
      },
      {});
}

}  // namespace printing
