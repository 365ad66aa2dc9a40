/*
 * Files a document's other titles: each one's `Autre_titre` row, its title-index entry and its
 * author link, and clears what a deleted title leaves. `ListeNumerosChoisis` holds one entry per
 * title: an action character (' ' stored and untouched, 'A', 'M', 'S'), then title (200), role (1)
 * and author (70), and for 'M' the new title, role and author. `ListerAutresTitresStockes` fills
 * the list from the file, `EnregistrerAutresTitres` applies the actions and queues author headings
 * that lost a link, and `SupprimerVedettesInutilisees` then deletes the queued headings nothing
 * links to. `RelireAutresTitres` lays the user's actions over a fresh read. The core calls take
 * their input from core globals set just before each call.
 */
#include "cataloguing/save_titles.h"

#include <vector>

#include "authorities/see_reference_maintenance.h"
#include "cataloguing/lexoj11c.h"
#include "cataloguing/state.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/text.h"

namespace cataloguing {

using core::MemeTexte;
using core::Pad;
using core::Recordset;
using Mode = platform::db::Recordset::Mode;

namespace {

// ---- Other titles

void ajouterAutreTitre(long long noLivre, const QString& titre, const QString& role, const QString& auteur) {
  // The core calls below read these globals, not arguments, so each group is set again right
  // before its call; `Pad` gives the stored widths.
  core::IndiceTravail = noLivre;
  core::TitreCourant = Pad(titre, 200);
  core::AuteurCourant = Pad(auteur, 70);
  core::CodauteurCourant = Pad(role, 1);
  core::CreerAutreTitre();

  // The keys come from the unpadded text; the 60-character title key is also what the author link
  // below stores as its title.
  const QString cleTitre = core::CalculerComp(titre, 60, 1);
  const QString cleAuteur = core::CalculerComp(auteur, 20, 0);
  core::TitreCompCourant = cleTitre;
  core::AuteurCompCourant = cleAuteur;
  core::CodetitCourant = QStringLiteral("A");
  core::NoStitCourant = QStringLiteral("0");
  core::AjouterIndexTitre(noLivre);

  // An author whose key is blank gets the title row and index entry but no author link.
  if (core::isBlank(cleAuteur)) return;
  core::IndiceTravail = noLivre;
  core::AuteurCourant = Pad(auteur, 70);
  core::AuteurCompCourant = cleAuteur;
  core::CodauteurCourant = Pad(role, 1);
  core::CodeARCourant = QStringLiteral("A");
  core::TitreCourant = cleTitre;
  core::LierAuteurDocument();
}

// `exact`: the row must have the same author and role as well, else another desk changed it.
void supprimerAutreTitre(long long noLivre, const QString& titre, const QString& role, const QString& auteur,
                         VedettesAReviser& aReviser, bool exact = false) {
  // The stored row: the first of the document with this title, one with the same author
  // and role when there is one.
  Recordset r = core::db().select(QStringLiteral("Autre_titre"), QStringLiteral("\"no_livre\" = ? AND \"titre\" = ?"),
                                  {noLivre, Pad(titre, 200)}, QStringLiteral("\"No_seq_titre\""));
  const int lignes = r.count();
  // Not exact: the first row by sequence stands in when none has the same author and role. Exact:
  // only a full match is kept, else -1 and the throw below.
  int choisie = lignes > 0 && !exact ? 0 : -1;
  for (int i = 0; i < lignes; ++i) {
    r.moveTo(i);
    if (MemeTexte(r.str(QStringLiteral("auteur")), auteur) && MemeTexte(r.str(QStringLiteral("CodeAuteur")), role)) {
      choisie = i;
      break;
    }
  }
  if (exact && choisie < 0) throw AutresTitresChangesAilleurs{};

  // Its index entry, by the other title's number; by its keys when it carries none.
  int retires = 0;
  if (choisie >= 0) {
    r.moveTo(choisie);
    Recordset index = core::db().select(
        QStringLiteral("cllti"), QStringLiteral("\"Adrliv\" = ? AND \"codetit\" = ? AND \"No_aut_titre\" = ?"),
        {noLivre, QStringLiteral("A"), r.number(QStringLiteral("No_int_aut_titre"))});
    // Takes the first row each turn until none is left, so every entry of that other title goes,
    // and counts them.
    while (index.count() > 0) {
      index.moveFirst();
      index.deleteCurrent();
      ++retires;
    }
    r.moveTo(choisie);
    r.deleteCurrent();
  }
  // Also reached when the document has no row with this title: the entry is then looked for by its
  // comparison keys.
  if (retires == 0)
    core::SupprimerIndexTitre(core::CalculerComp(titre, 60, 1), core::CalculerComp(auteur, 20, 0),
                              QStringLiteral("A"), QStringLiteral("0"), noLivre);

  const QString auteur70 = Pad(auteur, 70);
  const QString role1 = Pad(role, 1);
  // The row is deleted by now, so only the five authors of `FicheLivre` and the remaining other
  // titles keep the link alive.
  if (DocumentUtiliseAuteur(noLivre, auteur70, role1)) return;
  if (const auto h = TrouverAuteur(auteur70, role1)) {
    if (core::SupprimerLienAuteur(*h, noLivre) > 0) aReviser.auteurs.insert(*h);
  }
}

}  // namespace

// Queued headings are deleted only once no link row names them, so several queued removals of one
// heading cost one check.
void SupprimerVedettesInutilisees(const VedettesAReviser& v) {
  // Whether one link is left, not how many: a common heading has thousands.
  const auto lie = [](const char* table, const char* colonne, long long n) {
    // `scalar` gives an invalid QVariant when the query returns no row.
    return core::db()
        .scalar(QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"%2\" = ? LIMIT 1")
                    .arg(QString::fromUtf8(table), QString::fromUtf8(colonne)),
                {n})
        .isValid();
  };
  for (long long n : v.auteurs)
    if (!lie("cllau", "no_auteur", n)) core::SupprimerAuteur(n);
  for (long long n : v.matieres)
    if (!lie("cllma", "no_mat", n)) core::SupprimerMatiere(n);
  for (long long n : v.editeurs)
    if (!lie("clled", "No_editeur", n)) core::SupprimerEditeur(n);
  for (long long n : v.collections)
    if (!lie("cllco", "No_collec", n)) core::SupprimerCollection(n);
}

// n from 1 to 4 picks that author; any other value, 0 included, gives `Auteur5`.
QString AuteurFiche(int n) {
  const core::TypeFicheLivre& f = core::FicheLivre;
  switch (n) {
    case 1: return f.Auteur1;
    case 2: return f.Auteur2;
    case 3: return f.Auteur3;
    case 4: return f.Auteur4;
    default: return f.Auteur5;
  }
}

QString CodeAuteurFiche(int n) {
  const core::TypeFicheLivre& f = core::FicheLivre;
  switch (n) {
    case 1: return f.CodeAuteur1;
    case 2: return f.CodeAuteur2;
    case 3: return f.CodeAuteur3;
    case 4: return f.CodeAuteur4;
    default: return f.CodeAuteur5;
  }
}

// Subject 1 is stored in two fields, joined here; any n other than 1 to 3 gives `Matiere4`.
QString MatiereFiche(int n) {
  const core::TypeFicheLivre& f = core::FicheLivre;
  switch (n) {
    case 1: return f.Matiere1.str() + f.Matiere1Suite.str();
    case 2: return f.matiere2;
    case 3: return f.Matiere3;
    default: return f.Matiere4;
  }
}

QString TitreFiche() {
  const core::TypeFicheLivre& f = core::FicheLivre;
  return f.titre.str() + f.ExtTitre.str() + f.Ext2_Titre.str();
}

// Searches by the 20-character key, then keeps the first result with the same full text and role;
// nullopt when the key is blank or nothing matches exactly.
std::optional<long long> TrouverAuteur(const QString& auteur70, const QString& role) {
  const QString cle = core::CalculerComp(auteur70, 20, 0);
  if (core::isBlank(cle)) return std::nullopt;
  int count = 0;
  core::RechercherAuteurs(cle, role, 21, count);
  for (int i = 0; i < count; ++i) {
    core::ResultatA.moveTo(i);
    if (MemeTexte(core::ResultatA.str(QStringLiteral("auteur")), auteur70) &&
        MemeTexte(core::ResultatA.str(QStringLiteral("Codauteur")), role))
      return core::ResultatA.number(QStringLiteral("No_int_auteur"));
  }
  return std::nullopt;
}

// True while the editor's five authors or a stored other title still name this author with this
// role.
bool DocumentUtiliseAuteur(long long noLivre, const QString& auteur70, const QString& role) {
  for (int n = 1; n <= 5; ++n) {
    const QString a = AuteurFiche(n);
    if (!core::isBlank(a) && MemeTexte(Pad(a, 70), auteur70) && MemeTexte(CodeAuteurFiche(n), role)) return true;
  }
  Recordset r = core::db().select(QStringLiteral("Autre_titre"), QStringLiteral("\"no_livre\" = ?"), {noLivre}, {},
                                  Mode::Snapshot);
  for (int i = 0; i < r.count(); ++i) {
    r.moveTo(i);
    if (MemeTexte(r.str(QStringLiteral("auteur")), auteur70) && MemeTexte(r.str(QStringLiteral("CodeAuteur")), role))
      return true;
  }
  return false;
}

void MajRenvoisDocument() {
  // A line without a request costs no heading search. The accepted headings are the ones
  // this save has just filed: the texts the row keeps.
  const auto demande = [](const auto& ligne) {
    for (const QString& e : ligne) {
      const QChar action = authorities::ActionEntreeRenvoi(e);
      if (action == QLatin1Char('C') || action == QLatin1Char('S')) return true;
    }
    return false;
  };
  for (int n = 1; n <= kNbLignesAuteurs; ++n)
    if (demande(RenvoisAuteurs[std::size_t(n)])) authorities::AppliquerRenvoisAuteur(n, Pad(AuteurFiche(n), 70));
  for (int n = 1; n <= kNbLignesMatieres; ++n)
    if (demande(RenvoisMatieres[std::size_t(n)])) authorities::AppliquerRenvoisMatiere(n, Pad(MatiereFiche(n), 70));
}

void EnregistrerAutresTitres(long long noLivre, VedettesAReviser& aReviser) {
  if (NbAutresTitres <= 0) return;
  // New titles follow the last one the document holds, whoever read its titles before.
  core::NoSeqTitre = int(core::db()
                             .scalar(QStringLiteral("SELECT MAX(\"No_seq_titre\") FROM \"Autre_titre\" WHERE "
                                                    "\"no_livre\" = ?"),
                                     {noLivre})
                             .toLongLong());
  const int n = std::min(NbAutresTitres, kCapaciteAutresTitres);
  for (int k = 1; k <= n; ++k) {
    // Padding to 543 fits the widest entry: 1 + 200 + 1 + 70 = 272 for the old values, plus 200 +
    // 1 + 70 for the new ones of 'M', which start at 272, 472 and 473.
    const QString e = Pad(ListeNumerosChoisis[std::size_t(k)], 543);
    const QChar action = e.at(0);
    const QString titre = e.mid(1, 200), role = e.mid(201, 1), auteur = e.mid(202, 70);
    if (action == QLatin1Char('A')) {
      ajouterAutreTitre(noLivre, titre, role, auteur);
    } else if (action == QLatin1Char('M')) {
      // A change needs the old row exactly as listed, else `AutresTitresChangesAilleurs` fails the
      // save; a deletion ('S') accepts a row whose author or role differ.
      supprimerAutreTitre(noLivre, titre, role, auteur, aReviser, true);
      ajouterAutreTitre(noLivre, e.mid(272, 200), e.mid(472, 1), e.mid(473, 70));
    } else if (action == QLatin1Char('S')) {
      supprimerAutreTitre(noLivre, titre, role, auteur, aReviser);
    }
  }
}

// Rebuilds the list from the file as untouched entries (' '), skipping stored lines with a blank
// title, and resets the count.
void ListerAutresTitresStockes() {
  NbAutresTitres = 0;
  int count = 0;
  core::LireAutresTitres(count);
  for (int i = 1; i <= count; ++i) {
    // ListeNomsAutresTitres: title (200), author (70), role code.
    const QString& l = core::ListeNomsAutresTitres[std::size_t(i)];
    const QString titre = l.left(kLongueurTitreAutre);
    if (core::isBlank(titre)) continue;
    const QString auteur = l.mid(kLongueurTitreAutre, kLongueurAuteurAutre);
    const QString role = l.mid(kLongueurTitreAutre + kLongueurAuteurAutre, 1);
    // The stored line gives title, author, role; the entry is built in title, role, author order,
    // as `EnregistrerAutresTitres` reads it.
    ListeNumerosChoisis[std::size_t(++NbAutresTitres)] = EntreeAutreTitre(QLatin1Char(' '), titre, role, auteur);
  }
}

void RelireAutresTitres() {
  // Copied before the reread, which overwrites `ListeNumerosChoisis` from slot 1.
  const std::vector<QString> avant(ListeNumerosChoisis.begin() + 1,
                                   ListeNumerosChoisis.begin() + 1 + std::min(NbAutresTitres, kCapaciteAutresTitres));
  ListerAutresTitresStockes();
  const int stockes = NbAutresTitres;
  for (const QString& e : avant) {
    const QChar action = e.isEmpty() ? QLatin1Char(' ') : e.at(0);
    if (action == QLatin1Char('A')) {
      // Additions follow the stored titles while room is left; past `kCapaciteAutresTitres` they
      // are dropped.
      if (NbAutresTitres < kCapaciteAutresTitres) ListeNumerosChoisis[std::size_t(++NbAutresTitres)] = e;
      continue;
    }
    if (action != QLatin1Char('M') && action != QLatin1Char('S')) continue;
    // The user's action stands on a title the file still holds as the list read it.
    const QString valeurs = Pad(e.mid(1, kLongueurValeursAutre), kLongueurValeursAutre);
    for (int k = 1; k <= stockes; ++k) {
      QString& stocke = ListeNumerosChoisis[std::size_t(k)];
      // Only an untouched stored entry with the same values takes the action, so two actions never
      // land on one entry, and an action on a title since changed or removed is dropped.
      if (stocke.at(0) != QLatin1Char(' ') || stocke.mid(1, kLongueurValeursAutre) != valeurs) continue;
      stocke = e;
      break;
    }
  }
}

}  // namespace cataloguing
