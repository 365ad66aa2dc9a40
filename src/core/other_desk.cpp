/*
 * Shows the two save-conflict messages in the edition's language. Each message is one OK box with
 * an exclamation icon, titled TitreMessages.
 */
#include "core/other_desk.h"

#include "core/settings.h"
#include "platform/ui/dialogs.h"

namespace core {

void SignalerModifieAilleurs(const QStringList& champs) {
  // The field names are joined with commas, so {"Titre", "Auteur"} shows as "Titre, Auteur".
  const QString liste = champs.join(QStringLiteral(", "));
  platform::ui::dialogs().message(
      FrEn(QStringLiteral("Un autre poste a modifié entre-temps : ") + liste +
               QStringLiteral(".\nRien n'a été enregistré. Les valeurs enregistrées par l'autre poste sont maintenant "
                              "affichées ; validez de nouveau pour enregistrer vos autres modifications."),
           QStringLiteral("Another desk changed meanwhile: ") + liste +
               QStringLiteral(".\nNothing was saved. The values saved at the other desk are now shown; confirm again "
                              "to save your other changes.")),
      platform::ui::Icon::Exclamation, platform::ui::Buttons::Ok, TitreMessages);
}

void SignalerSupprimeAilleurs(const QString& quoiFr, const QString& quoiEn, bool feminin) {
  platform::ui::dialogs().message(
      FrEn(quoiFr + (feminin ? QStringLiteral(" a été supprimée") : QStringLiteral(" a été supprimé")) +
               QStringLiteral(" sur un autre poste : rien n'a été enregistré."),
           quoiEn + QStringLiteral(" was deleted at another desk: nothing was saved.")),
      platform::ui::Icon::Exclamation, platform::ui::Buttons::Ok, TitreMessages);
}

}  // namespace core
