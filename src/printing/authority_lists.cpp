/*
 * Prints four authority lists through one run, ImprimerAutorite, which opens the list, stops with
 * a message when it is empty, and otherwise walks the rows one by one, handing each to a callback
 * that does that list's page checks, line and counting. The printing module's shared state
 * (DebutListe, FinListe, NoEntree, LignesPage, LignesEcran, LigneImpression) carries the position
 * between this file and the page and screen controls. A rejected author or subject form is printed
 * as a see-reference that LigneRenvoi builds from its link table.
 */
#include "printing/authority_lists.h"

#include <functional>

#include "core/database.h"
#include "core/list_openers.h"
#include "core/role_codes.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "printing/frame.h"
#include "printing/state.h"
#include "search/state.h"

namespace printing {

using core::FrEn;
using core::Trim;
using platform::db::Recordset;
using platform::print::Surface;
using platform::ui::dialogs;

namespace {

using Ouvreur = std::function<int(const QString&, const QString&, int&)>;
// One heading: the page checks, the line and the counting in the list's own order; false
// when the user stops the run at a pause.
using Entree = std::function<bool(const Recordset&)>;

// The message for an empty list: its French and English texts, whether a beep comes first, and its
// icon; the subject list alone uses information with no beep.
struct PasTrouve {
  QString fr, en;
  bool bip = true;
  platform::ui::Icon icone = platform::ui::Icon::Critical;
};

// The common run: open, gauge, preview, the first page header whatever the list kind, each
// heading in key order, the end of job.
void ImprimerAutorite(const Ouvreur& ouvrir, const QString& debut, const QString& fin, const QString& titre,
                      const PasTrouve& vide, const Entree& entree) {
  int n = 0;
  // The opener gives the row count through n; its return value is not used, and the rows are read
  // from core::ResultatC just after.
  ouvrir(debut, fin, n);
  if (n == 0) {
    if (vide.bip) dialogs().beep();
    dialogs().message(FrEn(vide.fr, vide.en), vide.icone, platform::ui::Buttons::Ok, core::TitreMessages);
    return;
  }
  const Recordset entrees = core::ResultatC;
  // Positions are 1-based: 25 headings give DebutListe 1, FinListe 25 and a gauge from 0 to 25.
  DebutListe = 1;
  FinListe = n;
  PreparerJauge(0, n);
  if (SortieEcran()) MontrerApercu();
  NouvelleEntete(titre);
  for (NoEntree = DebutListe; NoEntree <= FinListe; ++NoEntree) {
    // A long list reads in pieces (see LireDocument): a heading and its lines in one.
    core::db().betweenPieces();
    Recordset e = entrees;
    // NoEntree is 1-based and moveTo takes 0-based rows, so heading 1 is row 0.
    e.moveTo(int(NoEntree - 1));
    AvancerJauge(NoEntree);
    // A stop at a pause returns without TerminerListe, so no end of job is printed.
    if (!entree(e)) return;
  }
  TerminerListe();
}

// A heading line in the list font, through the line writer.
void ImprimerEntree(const QString& ligne) {
  Surface& s = Sortie();
  s.FontName = NomPolice;
  s.FontBold = false;
  // TaillePolice is converted through Val before it becomes the size.
  s.FontSize = double(core::Val(TaillePolice));
  LigneImpression = ligne;
  ImprimerLigne();
}

// Each heading line counts once toward the page and once toward the screen.
void Compter() {
  ++LignesPage;
  ++LignesEcran;
}

// The see-reference line of a rejected form: the form on 30 characters, " ( Voir ", the
// first 30 characters of the accepted heading and " )". Null when the form has no link, or
// when its link leads to a heading that no longer exists.
QString LigneRenvoi(const QString& forme, long long noForme, const char* liens, const char* colRenvoi,
                    const char* colDest, const char* table, const char* colNumero, const char* colTexte) {
  // Table names are read as UTF-8 since one of them, "Matière", is not plain ASCII; column names
  // go through quoteIdent.
  const Recordset lien =
      core::db().select(QString::fromUtf8(liens), platform::db::quoteIdent(QString::fromLatin1(colRenvoi)) + QStringLiteral(" = ?"),
                        {noForme}, {}, Recordset::Mode::Snapshot);
  if (lien.count() == 0) return {};
  Recordset l = lien;
  l.moveFirst();
  // Only the first link row of the form is used to find its accepted heading.
  const long long dest = l.number(QString::fromLatin1(colDest));
  const Recordset cible =
      core::db().select(QString::fromUtf8(table), platform::db::quoteIdent(QString::fromLatin1(colNumero)) + QStringLiteral(" = ?"),
                        {dest}, {}, Recordset::Mode::Snapshot);
  if (cible.count() == 0) return {};
  Recordset c = cible;
  c.moveFirst();
  // Both leads are 8 characters, so the accepted heading starts at the same column in either
  // language: "Dupont" padded to 30, then " ( Voir ", then the first 30 characters of the heading
  // and " )".
  return core::Pad(forme, 30) + FrEn(QStringLiteral(" ( Voir "), QStringLiteral("  ( See ")) +
         c.str(QString::fromLatin1(colTexte)).left(30) + QStringLiteral(" )");
}

}  // namespace

void ImprimerAutoriteAuteurs(const QString& debut, const QString& fin) {
  ImprimerAutorite(
      core::OuvrirListeAuteurs, debut, fin,
      FrEn(QStringLiteral("Liste autorié auteur"), QStringLiteral("Author Authority List")),
      {QStringLiteral("Pas d'auteurs trouvés !"), QStringLiteral("No author find !")}, [](const Recordset& e) {
        // Set for each heading before its page checks.
        search::NoAuteurCourant = e.number(QStringLiteral("No_int_auteur"));
        ControleImprimante(60, true);
        // The author list checks the page before its line, and a refusal at the screen pause ends
        // the run.
        if (!ControleEcran(QStringLiteral("Do You want to continue the list ?"))) return false;
        const QString nom = e.str(QStringLiteral("auteur"));
        QString ligne;
        // Code "A" marks an accepted form: a trimmed name of exactly "A" prints as the anonymous
        // author, any other as the name, five spaces and the role label for Codauteur; every other
        // code prints a see-reference.
        if (e.str(QStringLiteral("CodeAR")) == QLatin1String("A")) {
          if (Trim(nom) == QLatin1String("A"))
            ligne = FrEn(QStringLiteral("Auteur Anonyme"), QStringLiteral("Anonymous Author"));
          else
            ligne = Trim(nom) + core::Space(5) + Trim(core::LibelleFonctionAuteur(e.str(QStringLiteral("Codauteur"))));
        } else {
          ligne = LigneRenvoi(nom, search::NoAuteurCourant, "cllar", "no_auteur_Renvoi", "no_auteur_destination",
                              "Auteur", "No_int_auteur", "auteur");
        }
        // A null line (no link or a vanished heading) prints nothing, yet the heading is still
        // counted.
        if (!ligne.isNull()) ImprimerEntree(ligne);
        Compter();
        return true;
      });
}

void ImprimerAutoriteMatieres(const QString& debut, const QString& fin) {
  ImprimerAutorite(core::OuvrirListeMatieres, debut, fin,
                   FrEn(QStringLiteral("Liste Autorité des sujets-matières"), QStringLiteral("Subject Authority List")),
                   {QStringLiteral("Pas de matières trouvés !!"), QStringLiteral("No subjects found !!"), false,
                    platform::ui::Icon::Information},
                   [](const Recordset& e) {
                     search::NoMatiereCourant = e.number(QStringLiteral("No_int_mat"));
                     // The subject list checks the screen before the printer, then both again
                     // after its line, the page limit then being 63.
                     if (!ControleEcran()) return false;
                     ControleImprimante(60, true);
                     const QString vedette = e.str(QStringLiteral("vedette"));
                     const QString ligne =
                         e.str(QStringLiteral("CodeMR")) == QLatin1String("M")
                             ? Trim(vedette)
                             : LigneRenvoi(vedette, search::NoMatiereCourant, "cllmr", "no_mat_Renvoi", "no_mat_dest",
                                           "Matière", "No_int_mat", "vedette");
                     if (!ligne.isNull()) ImprimerEntree(ligne);
                     Compter();
                     ControleImprimante(63, true);
                     return ControleEcran();
                   });
}

void ImprimerAutoriteEditeurs(const QString& debut, const QString& fin) {
  ImprimerAutorite(core::OuvrirListeEditeurs, debut, fin,
                   FrEn(QStringLiteral("Liste autorité éditeur"), QStringLiteral("Publisher authority List")),
                   {QStringLiteral("Pas d'éditeurs trouvés !"), QStringLiteral("No publisher find !")},
                   [](const Recordset& e) {
                     // The publisher list prints first, then counts, then checks the page and the
                     // screen.
                     ImprimerEntree(Trim(e.str(QStringLiteral("editeur"))));
                     Compter();
                     ControleImprimante(60, true);
                     return ControleEcran();
                   });
}

void ImprimerAutoriteCollections(const QString& debut, const QString& fin) {
  ImprimerAutorite(core::OuvrirListeCollections, debut, fin,
                   FrEn(QStringLiteral("Liste autorité collection"), QStringLiteral("Collection Authority List")),
                   {QStringLiteral("Pas de collections trouvées !"), QStringLiteral("No collection find !")},
                   [](const Recordset& e) {
                     // The collection list checks the page and counts before it prints the line,
                     // then checks the screen.
                     ControleImprimante(60, true);
                     Compter();
                     ImprimerEntree(Trim(e.str(QStringLiteral("Collection"))));
                     return ControleEcran();
                   });
}

}  // namespace printing
