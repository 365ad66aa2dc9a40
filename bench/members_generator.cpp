/*
 * Provides the member sets for the lending benchmarks, either newly registered through
 * circulation::CreerAdherent or read back from the adher table. GenererAdherents draws each member
 * from a seeded Alea, with a Zipf draw for the surname rank. It writes in transactions of 1,000
 * and records cards, names and name pairs as it goes. AdherentsDuCatalogue reads the existing
 * members instead and calls GenererAdherents only when the table is empty. Both count "name, first
 * name" pairs and split them into sorted unique lines and homonyms.
 */
#include "members_generator.h"

#include <QHash>
#include <sqlite3.h>
#include <algorithm>
#include <iterator>

#include "circulation/member_records.h"
#include "core/database.h"
#include "core/text.h"
#include "generator.h"
#include "platform/clock/clock.h"
#include "platform/db/transaction.h"

namespace benchsupport {

namespace {

// Surname pool of 40 entries, some with accented letters, an apostrophe or a space; the rank
// arithmetic below uses its size through std::size.
const char* const kNoms[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand", "Leroy",
                             "Moreau", "Simon", "Laurent", "Lefèvre", "Michel", "Garcia", "David", "Bertrand", "Roux",
                             "Vincent", "Fournier", "Morel", "Girard", "André", "Lefebvre", "Mercier", "Dupont",
                             "Lambert", "Bonnet", "François", "Martinez", "O'Neill", "Le Gall", "D'Almeida",
                             "Nguyen", "Müller", "Smith", "Brown", "Lévêque", "Faure", "Chevalier"};
const char* const kPrenoms[] = {"Anne",  "Paul", "Marie", "Jean",   "Louise", "Pierre", "Claire", "Luc",
                                "Emma",  "Hugo", "Léa",   "Jules",  "Chloé",  "Louis",  "Inès",   "Nathan",
                                "Zoé",   "Éric", "Manon", "Gabriel", "Camille", "Noah", "Sarah",  "Adam"};
const char* const kVilles[] = {"Lyon", "Villeurbanne", "Bron", "Vénissieux", "Caluire", "Écully"};

}  // namespace

AdherentsSynthetiques GenererAdherents(int n, std::uint64_t graine) {
  Alea a(graine);
  // Surnames by rank: a few very common ones, then compound and numbered ones that few
  // members share, so a six-letter prefix finds tens of members and most pairs are unique.
  const Zipf rangs(4000, 1.05);
  AdherentsSynthetiques r;
  QHash<QString, int> paires;
  // Every date is an offset from today's date, so the dates depend on the day the members are
  // generated.
  const QDate jour = platform::clock::today();
  // One transaction per block of 1,000: with n = 2500 the commits follow members 999, 1999 and
  // 2499.
  for (int debut = 0; debut < n; debut += 1000) {
    platform::db::Transaction t(core::db());
    for (int i = debut; i < std::min(n, debut + 1000); ++i) {
      circulation::FicheAdherent f;
      const int rang = rangs.tirer(a);
      f.nom = QString::fromUtf8(kNoms[rang % int(std::size(kNoms))]);
      // Ranks of 40 and above get a compound, numbered surname. For example, rank 100 gives
      // Morel-Garcia2 (100 % 40 = 20, 100 / 7 % 40 = 14, 100 / 40 = 2).
      if (rang >= int(std::size(kNoms))) f.nom += QLatin1Char('-') + QString::fromUtf8(kNoms[(rang / 7) % int(std::size(kNoms))]) + QString::number(rang / 40);
      f.prenom = QString::fromUtf8(kPrenoms[a.entier(int(std::size(kPrenoms)))]);
      const int t100 = a.entier(100);
      // entier(100) below 60 gives type A, 60 to 91 gives J, and 92 or more gives C. C members get
      // a responsible name, J members a school class, and only non-C members a birth date.
      f.type = t100 < 60 ? QStringLiteral("A") : t100 < 92 ? QStringLiteral("J") : QStringLiteral("C");
      if (f.type == QLatin1String("C")) f.nomRespon = QStringLiteral("Responsable ") + QString::number(i);
      if (f.type == QLatin1String("J")) f.ecoleClasse = QStringLiteral("Ecole ") + QString::number(a.entier(40));
      // The member gets a card only when pourcent(3) is false.
      if (!a.pourcent(3)) {
        // One card in two hundred is the card of an earlier member.
        if (!r.cartes.empty() && a.pourcent(1) && a.pourcent(50)) {
          f.codeBarre = r.cartes[std::size_t(a.entier(int(r.cartes.size())))];
          // The reused card is pushed into cartes again, and the sharing count grows by two for
          // its two holders.
          r.cartesPartagees += 2;
        } else {
          // % binds before +, so the card is "2" followed by 100000000000 plus i·7919 modulo
          // 900000000000: 13 digits, e.g. i = 3 gives 2100000023757.
          f.codeBarre = QStringLiteral("2") + QString::number(100000000000LL + i * 7919LL % 900000000000LL);
        }
        r.cartes.push_back(f.codeBarre);
      }
      f.adresse1 = QString::number(1 + a.entier(120)) + QStringLiteral(" rue des Lilas");
      f.codePostal = QStringLiteral("69") + QString::number(100 + a.entier(900));
      f.ville = QString::fromUtf8(kVilles[a.entier(int(std::size(kVilles)))]);
      f.dateCreat = jour.addDays(-a.entier(3000));
      f.validCotis = jour.addDays(a.entier(730) - 365);
      if (f.type != QLatin1String("C")) f.dateNaiss = jour.addDays(-3000 - a.entier(25000));
      circulation::CreerAdherent(f);
      r.noms.push_back(f.nom);
      ++paires[f.nom + QStringLiteral(", ") + f.prenom];
    }
    t.commit();
  }
  // A pair counted once goes to lignes, one counted more than once to homonymes. Sorting makes
  // both lists independent of QHash iteration order.
  for (auto it = paires.cbegin(); it != paires.cend(); ++it) (it.value() == 1 ? r.lignes : r.homonymes).push_back(it.key());
  std::sort(r.lignes.begin(), r.lignes.end());
  std::sort(r.homonymes.begin(), r.homonymes.end());
  return r;
}

AdherentsSynthetiques AdherentsDuCatalogue(int n, std::uint64_t graine) {
  auto& base = core::db();
  // Members another benchmark registered first are read back, through a statement of its
  // own finalized at once: the plan check looks at the statements the program keeps, and
  // this whole-table read is the benchmark's, not theirs.
  sqlite3_stmt* st = nullptr;
  // n and graine are used only when this query finds no rows.
  sqlite3_prepare_v2(base.handle(), "SELECT CodeBarre, NomAdher, \"Prénomadher\" FROM adher ORDER BY no_int_adher", -1,
                     &st, nullptr);
  // This first step only tests for rows: an empty table is finalized and the members are generated
  // instead.
  if (sqlite3_step(st) != SQLITE_ROW) {
    sqlite3_finalize(st);
    return GenererAdherents(n, graine);
  }
  // Reset so the loop reads again from the first row.
  sqlite3_reset(st);
  AdherentsSynthetiques r;
  QHash<QString, int> paires;
  QHash<QString, int> cartes;
  auto texte = [st](int col) {
    return core::Trim(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col))));
  };
  while (sqlite3_step(st) == SQLITE_ROW) {
    const QString carte = texte(0);
    const QString nom = texte(1);
    // A member with a blank card is left out of cartes but kept in noms and in the pairs.
    if (!carte.isEmpty()) {
      r.cartes.push_back(carte);
      ++cartes[carte];
    }
    r.noms.push_back(nom);
    ++paires[nom + QStringLiteral(", ") + texte(2)];
  }
  sqlite3_finalize(st);
  // Every holder of a card held more than once is counted, so a card on three members adds 3.
  for (int k : cartes)
    if (k > 1) r.cartesPartagees += k;
  for (auto it = paires.cbegin(); it != paires.cend(); ++it) (it.value() == 1 ? r.lignes : r.homonymes).push_back(it.key());
  std::sort(r.lignes.begin(), r.lignes.end());
  std::sort(r.homonymes.begin(), r.homonymes.end());
  return r;
}

}  // namespace benchsupport
