/*
 * Deletes and replaces entries in the two Dewey tables, taking the table name and the in-memory
 * counter from the TableDewey value. A deletion removes the first row holding the padded key in
 * its own transaction, and the counter is lowered only after the commit. A modification reads the
 * chosen row again inside one transaction and merges its label against the label the screen read.
 * It then either edits the label in place or deletes the row and creates the new key, putting the
 * counter back if any step of that replacement throws.
 */
#include "authorities/dewey_tables.h"

#include "core/database.h"
#include "core/dewey.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/field_merge.h"

namespace authorities {

namespace {

QString nomTable(TableDewey table) {
  return table == TableDewey::Livre ? QStringLiteral("classif") : QStringLiteral("classifd");
}

// Returns a reference, so callers can lower or overwrite the counter of that table directly.
long long& compteur(TableDewey table) {
  return table == TableDewey::Livre ? core::CompteurDewey : core::CompteurDeweyD;
}

// The label as the column takes it: at most 30 characters, a single blank when none.
QString libelleStocke(const QString& libelle) {
  const QString l = core::Left(libelle, kLongueurLibelleDewey);
  // An all-blank label such as "   " becomes " ", so both sides of the label merge take the
  // column's form.
  return core::isBlank(l) ? QStringLiteral(" ") : l;
}

}  // namespace

int SupprimerDewey(TableDewey table, const QString& cle) {
  platform::db::Transaction t(core::db());
  const int n = core::SupprimerPremier(nomTable(table), QStringLiteral("\"Dewey\" = ?"), {core::Pad(cle, 9)});
  t.commit();
  // The counter changes only once the commit has returned, so a failed deletion leaves it as it
  // was.
  if (n > 0) --compteur(table);
  return n;
}

ModificationDewey ModifierDewey(TableDewey table, const QString& choisi, const QString& libelleChoisi,
                                const QString& dewey, const QString& libelle, QString* libelleFichier) {
  // Nothing chosen, or nothing to put in its place: a modification must never be a
  // deletion without the question.
  if (core::isBlank(choisi) || core::isBlank(dewey)) return ModificationDewey::Rien;
  // Both sides go through the same key rule and padding, so they are compared as stored keys
  // rather than as typed text.
  const QString ancienne = core::Pad(core::CalculerCleDewey(choisi), 9);
  const QString nouvelle = core::Pad(core::CalculerCleDewey(dewey), 9);
  if (core::isBlank(ancienne) || core::isBlank(nouvelle)) return ModificationDewey::Rien;
  const long long compteurAvant = compteur(table);
  const QString colLibelle = QStringLiteral("Libelle");

  platform::db::Transaction t(core::db());
  core::Recordset r = core::db().select(nomTable(table), QStringLiteral("\"Dewey\" = ?"), {ancienne});
  // The row is read again here because another desk may have deleted it after the screen listed
  // it.
  if (r.count() == 0) return ModificationDewey::SupprimeeAilleurs;
  r.moveFirst();
  const platform::db::Fusion f =
      platform::db::Fusionner({{colLibelle, libelleStocke(libelleChoisi), libelleStocke(libelle)}}, r);
  if (f.refuse()) {
    if (libelleFichier) *libelleFichier = r.str(colLibelle);
    return ModificationDewey::LibelleModifieAilleurs;
  }
  // This is true only when the merge found a label changed on this screen that needs writing.
  const bool libelleSaisi = f.aEcrire.contains(colLibelle);
  if (nouvelle == ancienne) {
    if (!libelleSaisi) return ModificationDewey::Rien;
    // Documents link to the entry by its number: a new label keeps it.
    r.edit();
    r.setField(colLibelle, libelleStocke(libelle));
    r.update();
    t.commit();
    return ModificationDewey::LibelleChange;
  }
  int count = 0;
  if (table == TableDewey::Livre) core::RechercherDeweyLivre(nouvelle, 9, count);
  else core::RechercherDeweyAudiovisuel(nouvelle, 9, count);
  // An existing target key leaves the chosen entry untouched.
  if (count > 0) return ModificationDewey::CleExistante;

  try {
    core::DeweyCourant = nouvelle;
    core::LibelleDeweyCourant = libelleSaisi ? libelleStocke(libelle) : r.str(colLibelle);
    // The old row is deleted in the same transaction as the creation, so after the commit both
    // steps have happened.
    r.deleteCurrent();
    long long numero = 0;
    if (table == TableDewey::Livre) core::CreerDeweyLivre(numero);
    else core::CreerDeweyAudiovisuel(numero);
    t.commit();
    core::NouveauNumero = numero;
    compteur(table) = numero;
  } catch (...) {
    // The counter is restored because the failed replacement wrote no number.
    compteur(table) = compteurAvant;
    throw;
  }
  return ModificationDewey::Remplacee;
}

}  // namespace authorities
