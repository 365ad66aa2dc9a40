/*
 * Turns run-time errors into messages in French or English and shows them. DescriptionErreur gives
 * the program's own text for known numbers, TexteErreur joins that text with the subject at fault,
 * and TraiterErreur decides whether and how the error is shown. A damaged catalogue gets its own
 * message and perhaps the repair offer. Two numbers only lower the BaseOuverte or ParametresLus
 * flags, and while DemarrageTermine is false those flags silence most later messages. The
 * std::exception overload turns any other exception into a run-time error and passes it to the
 * first overload.
 */
#include "core/errors.h"

#include <QDir>
#include <QFileInfo>
#include <new>

#include "core/database.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"

namespace core {

QString DescriptionErreur(int numero) {
  namespace err = platform::err;
  // t picks the French or the English text through FrEn, so the edition's language decides which
  // text each case returns.
  const auto t = [](const char* fr, const char* en) { return FrEn(QString::fromUtf8(fr), QString::fromUtf8(en)); };
  switch (numero) {
    case err::Overflow: return t("Dépassement de capacité", "Overflow");
    case err::OutOfMemory: return t("Trop de données à afficher", "Out of memory");
    case err::TypeMismatch: return t("Type de donnée incorrect", "Type mismatch");
    case err::OutOfStringSpace: return t("dépassement de capacité d'une variable", "Out of string space");
    case err::FileNotFound: return t("Fichier introuvable", "File not found");
    case err::DiskFull: return t("Disque plein", "Disk full");
    case err::PermissionDenied:
      return t("La commande share doit être exécutée avant de lancer le logiciel (nous vous conseillons de mettre "
               "cette commande dans AUTOEXEC.BAT)",
               "Share command must be executed before running software");
    case err::PathFileAccess:
      return t("Écriture impossible dans ce fichier ou ce répertoire", "Cannot write to this file or directory");
    case err::PathNotFound: return t("Chemin d'accès introuvable", "Path not found");
    case err::InvalidUseOfNull: return t("Champ vide (Null) inattendu", "Invalid use of Null");
    case err::InvalidArgument: return t("Valeur incorrecte", "Invalid argument");
    case err::UpdateWithoutEdit:
      return t("Mise à jour sans ajout ni modification en cours", "Update without AddNew or Edit");
    case err::NoCurrentRecord: return t("Aucun enregistrement courant", "No current record");
    case err::DuplicateKey: return t("Cette valeur existe déjà dans la table", "Duplicate value in the table");
    case err::DatabaseFileNotFound: return t("Fichier de base de données introuvable", "Database file not found");
    case err::ReadOnly: return t("Base de données ou objet en lecture seule", "Database or object is read-only");
    case err::DiskIo: return t("Erreur de lecture ou d'écriture sur le disque", "Disk read or write error");
    case err::CannotOpenFile: return t("Ouverture du fichier impossible", "Cannot open the file");
    case err::FileInUse: return t("Fichier déjà utilisé", "File already in use");
    case err::TableNotFound: return t("Table absente de la base", "Table missing from the database");
    case err::FieldTooSmall: return t("Champ trop petit pour la donnée", "Field too small for the data");
    case err::RecordDeleted: return t("Enregistrement supprimé", "Record is deleted");
    case err::Locked:
      return t("Base de données verrouillée par un autre utilisateur", "Database locked by another user");
    case err::FieldNotFound: return t("Champ absent de la table", "Field not found in the table");
    case err::UnrecognizedFormat:
      return t("Fichier de base de données non reconnu ou endommagé", "Unrecognized or damaged database file");
    // An empty result means there is no description, which TexteErreur tests for.
    default: return {};
  }
}

QString TexteErreur(const platform::RuntimeError& e) {
  const QString description = DescriptionErreur(e.number());
  if (description.isEmpty()) {
    // Without a description, the result is the engine's text, or the subject alone when the text
    // is empty, or "text: subject" when both are set.
    if (e.subject().isEmpty()) return e.text();
    return e.text().isEmpty() ? e.subject() : e.text() + QStringLiteral(": ") + e.subject();
  }
  if (e.subject().isEmpty()) return description;
  // French puts a space before the colon and English does not: "Fichier introuvable : x" against
  // "File not found: x".
  return description + FrEn(QStringLiteral(" : "), QStringLiteral(": ")) + e.subject();
}

bool CatalogueEndommage(const platform::RuntimeError& e) { return platform::db::saysFileDamaged(e); }

namespace {

// The damaged catalogue, in words, with the error's number; the first time in the run, the
// question whether to repair it now.
void DireCatalogueEndommage(const platform::RuntimeError& e) {
  // Only the directory of the catalogue file is named, written with the platform's separators.
  const QString repertoire = QDir::toNativeSeparators(QFileInfo(CheminCatalogue()).absolutePath());
  QString texte = FrEn(QStringLiteral("Erreur grave n° "), QStringLiteral("Error ")) + Str(e.number()) +
                  QLatin1Char('\n') +
                  FrEn(QStringLiteral("Le catalogue est endommagé : une partie du fichier Lexora.mdb du répertoire %1 "
                                      "ne peut pas être lue."),
                       QStringLiteral("The catalogue is damaged: part of the Lexora.mdb file in the directory %1 cannot "
                                      "be read."))
                      .arg(repertoire);
  using platform::ui::Answer;
  using platform::ui::Buttons;
  using platform::ui::Icon;
  if (DemanderReparation && !ReparationProposee) {
    // The flag is set before the question is asked, so a later damaged-catalogue error never asks
    // again, whatever the answer.
    ReparationProposee = true;
    texte += QLatin1Char('\n') + FrEn(QStringLiteral("Voulez-vous le réparer maintenant ?"),
                                      QStringLiteral("Do you want to repair it now?"));
    // Raised in the middle of the user's typing (a completing field): only a deliberate
    // answer decides the repair.
    if (platform::ui::dialogs().deliberateQuestion(texte, Icon::Question, Buttons::YesNo, TitreMessages) == Answer::Yes)
      DemanderReparation();
    // The question replaces the final dialog, so the user sees only one dialog.
    return;
  }
  // Once the repair has been offered, later errors point to the settings screen instead.
  if (DemanderReparation)
    texte += QLatin1Char('\n') + FrEn(QStringLiteral("La réparation se fait dans l'écran des paramètres : cochez "
                                                     "« Réparation Base »."),
                                      QStringLiteral("The repair is on the settings screen: tick \"Database Repair\"."));
  platform::ui::dialogs().deliberateQuestion(texte, Icon::Critical, Buttons::Ok, TitreMessages);
}

}  // namespace

void TraiterErreur(const platform::RuntimeError& e) {
  namespace err = platform::err;
  // This is checked before the number, so a damaged file shows its own message whatever its number
  // is.
  if (CatalogueEndommage(e)) {
    DireCatalogueEndommage(e);
    return;
  }
  const int n = e.number();
  QString text;
  switch (n) {
    // These few have a message of their own, shown alone.
    case err::Overflow:
    case err::OutOfMemory:
    case err::OutOfStringSpace:
    case err::DiskFull:
    case err::PermissionDenied: text = DescriptionErreur(n); break;
    // These two cases only lower a flag and build no text of their own here.
    case err::DatabaseFileNotFound: BaseOuverte = QStringLiteral("N"); break;
    case err::NoCurrentRecord: ParametresLus = QStringLiteral("N"); break;
    default: break;
  }
  const bool flagOnly = n == err::DatabaseFileNotFound || n == err::NoCurrentRecord;
  // During start-up, these two errors show nothing at all.
  if (flagOnly && !DemarrageTermine) return;
  if (text.isEmpty()) {
    // Example: in English, the first line is "Error " and the number, followed by the TexteErreur
    // line when that line is not empty.
    text = FrEn(QStringLiteral("Erreur grave n° "), QStringLiteral("Error ")) + Str(n);
    // The second line says what went wrong in the edition's language, and what is at fault.
    const QString detail = TexteErreur(e);
    if (!detail.isEmpty()) text += QLatin1Char('\n') + detail;
  }
  // A database that cannot be used at all is reported even while the flags are down.
  const bool unusable = n == err::TableNotFound || n == err::UnrecognizedFormat || n == err::CannotOpenFile;
  // Example: during start-up with ParametresLus at "N", a FileNotFound error is silent but a
  // TableNotFound error still shows. Once DemarrageTermine is true, every error that reaches this
  // point shows.
  const bool quiet = !DemarrageTermine && !unusable && (ParametresLus == QLatin1String("N") || BaseOuverte == QLatin1String("N"));
  if (quiet) return;
  // The message has no icon and an empty title, unlike the damaged-catalogue dialogs, which use
  // TitreMessages.
  platform::ui::dialogs().message(text, platform::ui::Icon::None, platform::ui::Buttons::Ok, QString());
}

void TraiterErreur(const std::exception& e) {
  // An action given up after an error in one of its handlers: that error is the one to
  // show, now that the action has let go of the file.
  if (dynamic_cast<const platform::db::ActionAbandoned*>(&e)) {
    // The pending error is reported in place of this one.
    platform::ui::SignalerErreursEnAttente();
    return;
  }
  // A failed allocation is the engine's own out-of-memory error, with its message.
  const int numero = dynamic_cast<const std::bad_alloc*>(&e) ? platform::err::OutOfMemory : platform::err::DbGeneric;
  TraiterErreur(platform::RuntimeError(numero, QString::fromUtf8(e.what())));
}

}  // namespace core
