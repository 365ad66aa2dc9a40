/*
 * Writes see-references for both kinds of heading through one code path. sorte() supplies the
 * table and column names for authors or subjects, and rows are looked up by heading number.
 * Lookups by text use the core search routines, which leave their rows in core::ResultatA. The
 * helpers walk those rows right after the search, so no other search may run in between. Creation
 * reuses an existing rejected form of the same text before making a new one, and deletion removes
 * a form only when its last use is gone.
 */
#include "authorities/see_reference_maintenance.h"

#include <QList>
#include <QSet>

#include "core/comparison_key.h"
#include "core/headings.h"
#include "core/see_references.h"
#include "core/settings.h"
#include "core/text.h"

namespace authorities {

using core::db;
using core::MemeTexte;
using core::Pad;
using core::Trim;
using Mode = platform::db::Recordset::Mode;
using platform::db::Recordset;
using platform::db::Transaction;

namespace {

// Names of one kind of heading and of its see-reference links and document links.
struct Sorte {
  QString table, colNumero, colTexte, colCode, codeAccepte, compteur;
  QString liens, colRenvoi, colDestination;
  QString liensDocuments, colDocumentVedette;
};

const Sorte& sorte(TypeRenvoi type) {
  static const Sorte auteurs{QStringLiteral("Auteur"),   QStringLiteral("No_int_auteur"),
                             QStringLiteral("auteur"),   QStringLiteral("CodeAR"),
                             QStringLiteral("A"),        QStringLiteral("no_auteur"),
                             QStringLiteral("cllar"),    QStringLiteral("no_auteur_Renvoi"),
                             QStringLiteral("no_auteur_destination"), QStringLiteral("cllau"),
                             QStringLiteral("no_auteur")};
  static const Sorte matieres{QStringLiteral("Matière"), QStringLiteral("No_int_mat"),
                              QStringLiteral("vedette"), QStringLiteral("CodeMR"),
                              QStringLiteral("M"),       QStringLiteral("no_matière"),
                              QStringLiteral("cllmr"),   QStringLiteral("no_mat_Renvoi"),
                              QStringLiteral("no_mat_dest"), QStringLiteral("cllma"),
                              QStringLiteral("no_mat")};
  return type == TypeRenvoi::Auteur ? auteurs : matieres;
}

// Builds one "column = ?" condition; every caller here binds its values instead of writing them
// into the SQL.
QString egal(const QString& col) { return platform::db::quoteIdent(col) + QStringLiteral(" = ?"); }

// A 20-character key in mode 0, the form the dialog's searches also use, so keys built here find
// the same rows.
QString cleDe(const QString& texte) { return core::CalculerComp(texte, 20, 0); }

// Headings whose key starts with the trimmed key (all of it: an exact search at 20), in
// ResultatA; returns the count.
int rechercher(TypeRenvoi type, const QString& cle) {
  int count = 0;
  const int n = int(Trim(cle).size());
  if (type == TypeRenvoi::Auteur) core::RechercherAuteurs(cle, QStringLiteral(" "), n, count);
  else core::RechercherMatieres(cle, n, count);
  return count;
}

// The heading row numbered `numero`, as a read-only result (empty when there is none).
Recordset ligneVedette(const Sorte& g, long long numero) {
  return db().select(g.table, egal(g.colNumero), {numero}, {}, Mode::Snapshot);
}

// Counts the links from see-from heading noRenvoi to accepted heading noAccepte; more than 0 means
// the pair is already linked.
int nombreLiens(const Sorte& g, long long noRenvoi, long long noAccepte) {
  return db().select(g.liens, egal(g.colRenvoi) + QStringLiteral(" AND ") + egal(g.colDestination),
                     {noRenvoi, noAccepte}, {}, Mode::Snapshot)
      .count();
}

// The rejected forms of the last search in ResultatA whose text equals `texte`.
QList<long long> formesRejetees(const Sorte& g, int count, const QString& texte) {
  QList<long long> r;
  // ResultatA is read by position, so this must directly follow the search that filled it, using
  // that search's count.
  for (int i = 0; i < count; ++i) {
    core::ResultatA.moveTo(i);
    if (core::ResultatA.str(g.colCode) == QLatin1String("R") && MemeTexte(core::ResultatA.str(g.colTexte), texte))
      r << core::ResultatA.number(g.colNumero);
  }
  return r;
}

}  // namespace

long long TrouverVedetteAcceptee(TypeRenvoi type, const QString& texte, const QString& cle) {
  if (core::isBlank(texte) || core::isBlank(cle)) return 0;
  const Sorte& g = sorte(type);
  const int count = rechercher(type, cle);
  // The first accepted heading of equal text in search order wins; the code test passes over
  // rejected forms of the same text.
  for (int i = 0; i < count; ++i) {
    core::ResultatA.moveTo(i);
    if (core::ResultatA.str(g.colCode) == g.codeAccepte && MemeTexte(core::ResultatA.str(g.colTexte), texte))
      return core::ResultatA.number(g.colNumero);
  }
  return 0;
}

long long TrouverAuteurAccepte(const QString& texte) {
  return TrouverVedetteAcceptee(TypeRenvoi::Auteur, texte, cleDe(texte));
}

long long TrouverMatiereAcceptee(const QString& texte) {
  return TrouverVedetteAcceptee(TypeRenvoi::Matiere, texte, cleDe(texte));
}

int ChargerRenvoisVers(TypeRenvoi type, long long numero, std::array<QString, kNbRenvoisParLigne + 1>& ligne) {
  for (QString& e : ligne) e.clear();
  if (numero <= 0) return 0;
  const Sorte& g = sorte(type);
  // Rows are ordered by rowid, that is, in the order the links were made.
  Recordset liens = db().select(g.liens, egal(g.colDestination), {numero}, QStringLiteral("rowid"), Mode::Snapshot);
  QSet<long long> vus;
  int n = 0;
  for (int i = 0; i < liens.count() && n < kNbRenvoisParLigne; ++i) {
    liens.moveTo(i);
    const long long renvoi = liens.number(g.colRenvoi);
    // Duplicated links to the same form take only one slot.
    if (vus.contains(renvoi)) continue;
    Recordset forme = ligneVedette(g, renvoi);
    if (forme.count() == 0) continue;  // a link to a form that no longer exists
    vus.insert(renvoi);
    forme.moveFirst();
    // Example: links by rowid to forms 12, 12 and 9, where 9 no longer exists, fill slot 1 only
    // and return 1.
    ligne[++n] = EntreeRenvoiExistant(forme.str(g.colTexte), renvoi);
  }
  return n;
}

CreationRenvoi CreerRenvoiVers(TypeRenvoi type, long long noAccepte, const QString& texte, long long& noRenvoi) {
  noRenvoi = 0;
  if (core::isBlank(texte)) return CreationRenvoi::TexteBlanc;
  const Sorte& g = sorte(type);
  Transaction t(db());
  Recordset accepte = ligneVedette(g, noAccepte);
  // This returns before commit, and nothing has been written yet.
  if (accepte.count() == 0) return CreationRenvoi::SansVedette;
  accepte.moveFirst();
  // A number that now belongs to a rejected form is refused like a missing heading.
  if (accepte.str(g.colCode) != g.codeAccepte) return CreationRenvoi::SansVedette;

  // The text is padded to the stored length, so both the key and the text comparison match stored
  // rows.
  const QString forme = Pad(texte, kLongueurTexteRenvoi);
  const QString cle = cleDe(forme);
  int count = 0;
  // Rejected forms carry a blank role: only those, never an accepted heading of that text.
  if (type == TypeRenvoi::Auteur) core::RechercherAuteurs(cle, QStringLiteral(" "), 21, count);
  else core::RechercherMatieres(cle, 20, count);
  const QList<long long> existantes = formesRejetees(g, count, forme);
  // Any existing form of this text already linked to this heading stops the creation.
  for (long long n : existantes)
    if (nombreLiens(g, n, noAccepte) > 0) return CreationRenvoi::DejaLie;

  long long n = 0;
  if (!existantes.isEmpty()) {
    // A form already leading to another heading is reused, so one see-from heading can lead to
    // several accepted headings.
    n = existantes.first();
  } else {
    n = core::PrendreNumero(g.compteur);
    // CreerAuteur and CreerMatiere receive only the number; the text, key and codes are placed in
    // the Courant globals just before each call.
    if (type == TypeRenvoi::Auteur) {
      core::AuteurCourant = forme;
      core::AuteurCompCourant = cle;
      core::CodauteurCourant = QStringLiteral(" ");
      core::CodeARCourant = QStringLiteral("R");
      core::CreerAuteur(n);
    } else {
      core::MatiereCourante = forme;
      core::MatCompCourant = cle;
      core::CodeMRCourant = QStringLiteral("R");
      core::CreerMatiere(n);
    }
  }
  if (type == TypeRenvoi::Auteur) core::CreerLienRenvoiAuteur(n, noAccepte);
  else core::CreerLienRenvoiMatiere(n, noAccepte);
  t.commit();
  // NouveauNumero gets the number whether the form is new or reused.
  core::NouveauNumero = n;
  noRenvoi = n;
  return CreationRenvoi::Cree;
}

bool SupprimerRenvoiVers(TypeRenvoi type, long long noAccepte, const QString& entree) {
  const Sorte& g = sorte(type);
  Transaction t(db());
  // A nonzero number in the entry is used directly, without checking its text.
  long long noRenvoi = NumeroEntreeRenvoi(entree);
  if (noRenvoi == 0) {
    // A request made before its see-reference was read: the form of that text that leads
    // to this heading.
    const QString texte = TexteEntreeRenvoi(entree);
    if (core::isBlank(texte)) return false;
    const int count = rechercher(type, cleDe(texte));
    for (long long n : formesRejetees(g, count, texte))
      if (nombreLiens(g, n, noAccepte) > 0) {
        noRenvoi = n;
        break;
      }
    // If no linked form has that text, nothing is deleted and the transaction is not committed.
    if (noRenvoi == 0) return false;
  }

  // This is the only select here opened without Mode::Snapshot, because its rows are deleted
  // through it.
  Recordset liens = db().select(g.liens, egal(g.colRenvoi) + QStringLiteral(" AND ") + egal(g.colDestination),
                                {noRenvoi, noAccepte});
  if (liens.count() == 0) return false;
  // Every link of the pair goes, duplicates included, by deleting the first row until none is
  // left.
  while (liens.count() > 0) {
    liens.moveFirst();
    liens.deleteCurrent();
  }

  // The form goes with its last link, unless it is not a rejected form or a document uses it.
  Recordset forme = ligneVedette(g, noRenvoi);
  bool garder = forme.count() == 0;
  if (!garder) {
    forme.moveFirst();
    // These checks run after this pair's links are gone, so any link still found leads to another
    // heading.
    garder = forme.str(g.colCode) != QLatin1String("R") ||
             db().select(g.liens, egal(g.colRenvoi), {noRenvoi}, {}, Mode::Snapshot).count() > 0 ||
             db().select(g.liensDocuments, egal(g.colDocumentVedette), {noRenvoi}, {}, Mode::Snapshot).count() > 0;
  }
  if (!garder) {
    if (type == TypeRenvoi::Auteur) core::SupprimerAuteur(noRenvoi);
    else core::SupprimerMatiere(noRenvoi);
  }
  t.commit();
  return true;
}

namespace {

long long ajouter(TypeRenvoi type, const QString& vedette, const QString& cle, const QString& entree) {
  // With no accepted heading of that text and key, this returns 0 and writes nothing.
  const long long noAccepte = TrouverVedetteAcceptee(type, vedette, cle);
  if (noAccepte == 0) return 0;
  long long noRenvoi = 0;
  // The result code is dropped; noRenvoi stays 0 for every outcome except Cree, and that number is
  // what the caller sees.
  CreerRenvoiVers(type, noAccepte, TexteEntreeRenvoi(entree), noRenvoi);
  return noRenvoi;
}

template <class Ligne>
int appliquer(TypeRenvoi type, const Ligne& entrees, const QString& vedette) {
  if (core::isBlank(vedette)) return 0;
  const long long noAccepte = TrouverVedetteAcceptee(type, vedette, cleDe(vedette));
  if (noAccepte == 0) return 0;
  int changements = 0;
  // Slots are applied in order from 1 to kNbRenvoisParLigne, and entries whose action is neither C
  // nor S are skipped.
  for (int s = 1; s <= kNbRenvoisParLigne; ++s) {
    const QString& e = entrees[s];
    const QChar action = ActionEntreeRenvoi(e);
    if (action == QLatin1Char('C')) {
      long long noRenvoi = 0;
      // DejaLie and the other outcomes count as no change, so a request that is already fulfilled
      // does nothing.
      if (CreerRenvoiVers(type, noAccepte, TexteEntreeRenvoi(e), noRenvoi) == CreationRenvoi::Cree) ++changements;
    } else if (action == QLatin1Char('S')) {
      // False, as for a link already gone, counts as no change.
      if (SupprimerRenvoiVers(type, noAccepte, e)) ++changements;
    }
  }
  return changements;
}

}  // namespace

long long AjouterRenvoiAuteur(const QString& vedette, const QString& cle, int s) {
  // std::array::at throws out_of_range for an s past the last slot.
  return ajouter(TypeRenvoi::Auteur, vedette, cle, RenvoisAuteurs[1].at(s));
}

long long AjouterRenvoiMatiere(const QString& vedette, const QString& cle, int s) {
  return ajouter(TypeRenvoi::Matiere, vedette, cle, RenvoisMatieres[1].at(s));
}

bool SupprimerRenvoiAuteur(long long noAccepte, int s) {
  return SupprimerRenvoiVers(TypeRenvoi::Auteur, noAccepte, RenvoisAuteurs[1].at(s));
}

bool SupprimerRenvoiMatiere(long long noAccepte, int s) {
  return SupprimerRenvoiVers(TypeRenvoi::Matiere, noAccepte, RenvoisMatieres[1].at(s));
}

int AppliquerRenvoisAuteur(int ligne, const QString& vedette) {
  return appliquer(TypeRenvoi::Auteur, RenvoisAuteurs.at(ligne), vedette);
}

int AppliquerRenvoisMatiere(int ligne, const QString& vedette) {
  return appliquer(TypeRenvoi::Matiere, RenvoisMatieres.at(ligne), vedette);
}

}  // namespace authorities
