/*
 * Stores and checks the program password as a libsodium hash string in the settings row, and keeps
 * the last stored value in MotPasseStocke. LireMotDePasse must run before VerifierMotDePasse.
 * EcrireMotDePasse writes the hash inside a transaction and refreshes the cached value. Text is
 * trimmed on both paths, so blanks at either end are never part of a password.
 */
#include "shell/password.h"

#include <sodium.h>

#include <QLineEdit>
#include <stdexcept>

#include "core/database.h"
#include "core/settings.h"
#include "core/text.h"
#include "shell/length_limit.h"
#include "platform/runtime_error.h"

namespace shell {
namespace {

void ensureSodium() {
  // The static local runs sodium_init only once. A failure stays recorded, so every later call
  // throws.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw platform::RuntimeError(platform::err::DbGeneric, QStringLiteral("libsodium unavailable"));
}

}  // namespace

void LireMotDePasse() {
  core::TableParametres.moveFirst();
  MotPasseStocke = core::TableParametres.str(QStringLiteral("MotPasseHache"));
}

bool VerifierMotDePasse(const QString& saisi) {
  const QByteArray typed = core::Trim(saisi).toUtf8();
  // With no stored hash, only an entry that is empty after trimming is accepted.
  if (MotPasseStocke.isEmpty()) return typed.isEmpty();
  ensureSodium();
  const QByteArray stored = MotPasseStocke.toLatin1();
  // The stored string carries its own salt and cost settings, and a return of 0 means it matches.
  return crypto_pwhash_str_verify(stored.constData(), typed.constData(), static_cast<unsigned long long>(typed.size())) == 0;
}

void EcrireMotDePasse(const QString& nouveau) {
  const QString texte = core::Trim(nouveau);
  // The length is checked after trimming.
  if (texte.size() > kLongueurMotPasse)
    throw platform::RuntimeError(platform::err::InvalidArgument, QStringLiteral("password longer than 14 characters"));
  QVariant hache;
  // An empty new password writes a null hash, which removes the password.
  if (!texte.isEmpty()) {
    ensureSodium();
    const QByteArray utf8 = texte.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The interactive limits keep each derivation short enough to run while a dialog waits.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
      throw platform::RuntimeError(platform::err::OutOfMemory, QStringLiteral("password hashing failed"));
    hache = QString::fromLatin1(out);
  }
  platform::db::Transaction t(core::db());
  core::Recordset& p = core::TableParametres;
  p.moveFirst();
  p.edit();
  // Fields mtp1 up to mtp<kLongueurMotPasse> are zeroed in the same transaction as the hash is
  // written.
  for (int i = 1; i <= kLongueurMotPasse; ++i) p.setField(QStringLiteral("mtp%1").arg(i), 0);
  p.setField(QStringLiteral("MotPasseHache"), hache);
  p.update();
  t.commit();
  // The cache changes only after the commit, so a failed write leaves the previous value in use.
  MotPasseStocke = hache.toString();
}

void LimiterLongueurMotPasse(QLineEdit* box) {
  LimiterSaisie(box, kLongueurMotPasse, QStringLiteral("Longueur maximum du mot de passe atteinte"),
                QStringLiteral("Max password length reach"));
}

}  // namespace shell
