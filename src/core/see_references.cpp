/*
 * Files rejected author and subject forms as see-references and builds the display lines of a
 * heading search, with one Sorte of table and column names per kind, so each public function is a
 * thin wrapper over a shared routine. The list builder walks the rows a heading search left in
 * ResultatA. For a rejected form it reads the link into ResultatB and the accepted heading into
 * ResultatC, so both shared recordsets are overwritten on each call. creerRenvoi first runs a
 * heading search, which refills ResultatA, then reuses a matching row or creates one, and links it
 * to the heading number held in IndiceTravail.
 */
#include "core/see_references.h"

#include <algorithm>
#include <optional>

#include "core/comparison_key.h"
#include "core/settings.h"
#include "core/text.h"

namespace core {

using platform::db::Transaction;
using Mode = platform::db::Recordset::Mode;

namespace {

// Names of one kind of heading (authors or subjects) and of its see-reference links.
struct Sorte {
  // The heading table with its number, text and acceptance-code columns, the code of an accepted
  // heading, and the settings counter for new numbers; the last three name the link table and its
  // two number columns.
  QString table, colNumero, colTexte, colCode, codeAccepte, compteur;
  QString liens, colRenvoi, colDestination;
};

// Built once; authors and subjects are told apart by comparing a Sorte's address with this object,
// so callers must pass this reference, never a copy.
const Sorte& auteurs() {
  static const Sorte g{QStringLiteral("Auteur"),      QStringLiteral("No_int_auteur"),
                       QStringLiteral("auteur"),      QStringLiteral("CodeAR"),
                       QStringLiteral("A"),           QStringLiteral("no_auteur"),
                       QStringLiteral("cllar"),       QStringLiteral("no_auteur_Renvoi"),
                       QStringLiteral("no_auteur_destination")};
  return g;
}

const Sorte& matieres() {
  static const Sorte g{QStringLiteral("Matière"), QStringLiteral("No_int_mat"),    QStringLiteral("vedette"),
                       QStringLiteral("CodeMR"),  QStringLiteral("M"),             QStringLiteral("no_matière"),
                       QStringLiteral("cllmr"),   QStringLiteral("no_mat_Renvoi"), QStringLiteral("no_mat_dest")};
  return g;
}

// When called from creerRenvoi, that routine's Transaction is already open around this one.
void creerLien(const Sorte& g, long long noRenvoi, long long noDestination) {
  Transaction t(db());
  Recordset r = OuvrirPourAjout(g.liens);
  r.addNew();
  r.setField(g.colRenvoi, noRenvoi);
  r.setField(g.colDestination, noDestination);
  r.update();
  t.commit();
}

// A heading row by number, in ResultatC; false when there is none.
bool lireHeading(const Sorte& g, long long numero) {
  ResultatC = db().select(g.table, platform::db::quoteIdent(g.colNumero) + QStringLiteral(" = ?"), {numero}, {}, Mode::Snapshot);
  if (ResultatC.count() == 0) return false;
  ResultatC.moveFirst();
  return true;
}

// The accepted heading a rejected form points to (its first link), read into ResultatC.
std::optional<long long> destination(const Sorte& g, long long noRenvoi) {
  // Only the first link row counts when a form has several; a link whose destination row is
  // missing gives nullopt, as if there were no link.
  ResultatB = db().select(g.liens, platform::db::quoteIdent(g.colRenvoi) + QStringLiteral(" = ?"), {noRenvoi}, {}, Mode::Snapshot);
  if (ResultatB.count() == 0) return std::nullopt;
  ResultatB.moveFirst();
  const long long dest = ResultatB.number(g.colDestination);
  if (!lireHeading(g, dest)) return std::nullopt;
  return dest;
}

// Right-aligned in 10 characters: 42 becomes eight spaces and "42".
QString numeroSur10(long long n) { return Str(n).rightJustified(10, QLatin1Char(' ')); }

int remplirListeRenvois(const Sorte& g, int count) {
  // Each line goes at the running count, so no line of an earlier list is left among them.
  constexpr int capacite = std::min(kCapaciteListe, kCapaciteNoLivresCritere);
  // IndiceTravail is both the last index filled and the line count, since entries start at 1.
  IndiceTravail = 0;
  const int lignes = std::min(count, ResultatA.count());
  const bool auteur = &g == &auteurs();
  const QString voir = FrEn(QStringLiteral(" ( Voir "), QStringLiteral("  ( See "));
  for (int i = 0; i < lignes; ++i) {
    ResultatA.moveTo(i);
    const long long numero = ResultatA.number(g.colNumero);
    QString ligne;
    long long noLigne = 0;
    // A rejected line is 30 + 8 + 30 + 7 + 10 = 85 characters, with the marker at offset 30, where
    // EstLigneRenvoi looks for it.
    if (ResultatA.str(g.colCode) == g.codeAccepte) {
      ligne = Pad(ResultatA.str(g.colTexte), 70);
      if (auteur) ligne += Pad(ResultatA.str(QStringLiteral("Codauteur")), 1);
      noLigne = numero;
    } else {
      // Overwrites ResultatB and ResultatC only; ResultatA is repositioned by moveTo(i) on each
      // pass, so the walk is not disturbed.
      const auto dest = destination(g, numero);
      if (!dest) continue;
      ligne = Pad(ResultatA.str(g.colTexte), 30) + voir + Left(ResultatC.str(g.colTexte), 30) +
              QStringLiteral(" )     ") + numeroSur10(*dest);
      noLigne = *dest;
    }
    // Checked before counting the line: with capacity 2000, lines fill entries 1 to 2000, and a
    // 2001st line reports the truncation and ends the walk.
    if (IndiceTravail == capacite) {
      SignalerListeTronquee(capacite);
      break;
    }
    ++IndiceTravail;
    ListeAffichage[IndiceTravail] = ligne;
    ListeNoLivresCritere[IndiceTravail] = QString::number(noLigne);
  }
  // Leaves ResultatA on its first row for the caller.
  if (lignes > 0) ResultatA.moveFirst();
  return int(IndiceTravail);
}

long long creerRenvoi(const Sorte& g) {
  Transaction t(db());
  int count = 0;
  if (&g == &auteurs()) RechercherAuteurs(AuteurCompCourant, CodauteurCourant, 21, count);
  else RechercherMatieres(MatCompCourant, 20, count);
  std::optional<long long> n;
  // Stops at the first row whose text matches, and for authors whose role code matches too.
  for (int i = 0; i < count && !n; ++i) {
    ResultatA.moveTo(i);
    if (&g == &auteurs()) {
      if (MemeTexte(ResultatA.str(QStringLiteral("auteur")), AuteurCourant) &&
          MemeTexte(ResultatA.str(QStringLiteral("Codauteur")), CodauteurCourant))
        n = ResultatA.number(g.colNumero);
    } else if (MemeTexte(ResultatA.str(QStringLiteral("vedette")), MatiereCourante)) {
      n = ResultatA.number(g.colNumero);
    }
  }
  // PrendreNumero requires an open transaction, which t provides, so a failure before the commit
  // takes back both the number and the new row.
  if (!n) {
    n = PrendreNumero(g.compteur);
    if (&g == &auteurs()) CreerAuteur(*n);
    else CreerMatiere(*n);
  }
  // IndiceTravail must hold the accepted heading's number here. remplirListeRenvois resets it to a
  // line count, so it has to be set after any list fill.
  creerLien(g, *n, IndiceTravail);
  t.commit();
  NouveauNumero = *n;
  return *n;
}

}  // namespace

void CreerLienRenvoiAuteur(long long noRenvoi, long long noDestination) { creerLien(auteurs(), noRenvoi, noDestination); }

void CreerLienRenvoiMatiere(long long noRenvoi, long long noDestination) {
  creerLien(matieres(), noRenvoi, noDestination);
}

long long CreerAuteurRenvoi() { return creerRenvoi(auteurs()); }

long long CreerMatiereRenvoi() { return creerRenvoi(matieres()); }

int RemplirListeAuteursRenvois(int count) { return remplirListeRenvois(auteurs(), count); }

int RemplirListeMatieresRenvois(int count) { return remplirListeRenvois(matieres(), count); }

bool EstLigneRenvoi(const QString& ligne) {
  // Characters 31 to 38, where remplirListeRenvois puts the marker after the 30-character form;
  // both spellings are 8 characters long.
  const QString repere = ligne.mid(30, 8);
  return repere == QLatin1String(" ( Voir ") || repere == QLatin1String("  ( See ");
}

}  // namespace core
