/*
 * Gives the two see-reference screens their bilingual captions and messages, the checks they run
 * on one line of request slots, and the heading combo box. Each message beeps and shows a dialog
 * through platform::ui::dialogs with the shared title. The slot helpers work on one line of
 * RenvoisAuteurs or RenvoisMatieres from slot 1. ListeVedettes refills its list from handlers
 * while keeping what the user typed.
 */
#include "authorities/see_reference_ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "authorities/class_places.h"
#include "core/headings.h"
#include "core/other_desk.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"

namespace authorities {

using core::FrEn;
using platform::ui::Buttons;
using platform::ui::Icon;

void LegendesRenvois(QWidget* ecran, QLabel* Label1, QRadioButton* Option1, QRadioButton* Option2,
                     QPushButton* Ajouter, QPushButton* Supprimer, QPushButton* Valider) {
  ecran->setWindowTitle(FrEn(QStringLiteral("Gestion des renvois"), QStringLiteral("Cross references management")));
  Label1->setText(FrEn(QStringLiteral("Liste des renvois"), QStringLiteral("Cross ref. list")));
  Option1->setText(FrEn(QStringLiteral("Auteur"), QStringLiteral("Author")));
  Option2->setText(FrEn(QStringLiteral("Matière"), QStringLiteral("Subject")));
  Ajouter->setText(FrEn(QStringLiteral("Ajouter"), QStringLiteral("Add")));
  Supprimer->setText(FrEn(QStringLiteral("Supprimer"), QStringLiteral("Suppress")));
  Valider->setText(QStringLiteral("OK"));
}

namespace {

// Each plain warning goes through here: a beep, then an OK-only box with no icon, its text chosen
// by FrEn.
void signaler(const QString& fr, const QString& en) {
  auto& d = platform::ui::dialogs();
  d.beep();
  d.message(FrEn(fr, en), Icon::None, Buttons::Ok, core::TitreMessages);
}

}  // namespace

void SignalerLimiteRenvois() {
  signaler(QStringLiteral("Vous êtes limités à 10 renvois"), QStringLiteral("You are limited to 10 cross references"));
}

void SignalerSelectionRequise(TypeRenvoi type) {
  if (type == TypeRenvoi::Auteur)
    signaler(QStringLiteral("Vous devez sélectionner un auteur"), QStringLiteral("You must select an author"));
  else
    signaler(QStringLiteral("Vous devez sélectionner une matière"), QStringLiteral("You must select a subject"));
}

void SignalerRenvoiExistant() {
  signaler(QStringLiteral("Ce renvoi existe déjà"), QStringLiteral("This cross reference already exists"));
}

void SignalerVedetteSupprimeeAilleurs() {
  core::SignalerSupprimeAilleurs(QStringLiteral("Cette vedette"), QStringLiteral("This heading"), true);
}

void SignalerRenvoiSupprimeAilleurs() {
  core::SignalerSupprimeAilleurs(QStringLiteral("Ce renvoi"), QStringLiteral("This cross reference"));
}

bool ConfirmerSuppressionRenvoi() {
  auto& d = platform::ui::dialogs();
  d.beep();
  // Only the Ok answer confirms; Cancel or any other answer returns false.
  return d.message(FrEn(QStringLiteral("Voulez-vous réellement supprimer le renvoi sélectionné ?"),
                        QStringLiteral("Do you want really suppress the selected cross reference ?")),
                   Icon::Question, Buttons::OkCancel, core::TitreMessages) == platform::ui::Answer::Ok;
}

void ControlerSaisieRenvoi(QLineEdit* saisiervoi, int max, QPushButton* Ajouter) {
  LimiterLongueur(saisiervoi, max, QStringLiteral("Longueur maximum du revoi atteinte"),
                  QStringLiteral("Max length of cross reference reach"));
  // Ajouter is the default button only while the box holds non-blank text.
  Ajouter->setDefault(!core::isBlank(saisiervoi->text()));
}

int LigneChoisie(QListWidget* liste) {
  const auto choisies = liste->selectedItems();
  return choisies.isEmpty() ? -1 : liste->row(choisies.first());
}

bool RenvoiDejaDemande(const std::array<QString, kNbRenvoisParLigne + 1>& ligne, const QString& texte) {
  for (int s = 1; s <= kNbRenvoisParLigne; ++s)
    if (!ligne[s].isEmpty() && ActionEntreeRenvoi(ligne[s]) != QLatin1Char('S') &&
        core::MemeTexte(TexteEntreeRenvoi(ligne[s]), core::Pad(texte, kLongueurTexteRenvoi)))
      return true;
  return false;
}

void RetirerEntree(std::array<QString, kNbRenvoisParLigne + 1>& ligne, int k) {
  // Example: removing slot 3 copies slot 4 into 3, and so on up to 10 into 9, then empties slot
  // 10; slot 0 is never touched.
  for (int s = k; s < kNbRenvoisParLigne; ++s) ligne[s] = ligne[s + 1];
  ligne[kNbRenvoisParLigne].clear();
}

// ---- ListeVedettes

ListeVedettes::ListeVedettes(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  // With no completer and no insertion, the list holds only what ajouterLignes puts there.
  setCompleter(nullptr);
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(20);
}

// QComboBox rewrites an editable box's text when its list changes; the typed text stays,
// and no change handler runs meanwhile.
template <class F>
void ListeVedettes::garderTexte(F&& f) {
  const QString texte = currentText();
  // The typed text is read before the change, and signals stay blocked for the whole step, so no
  // change handler fires while the list is rebuilt.
  const QSignalBlocker bloque(this);
  f();
  // Index -1 leaves no line selected, so the saved text comes back as free text instead of the
  // first added line.
  setCurrentIndex(-1);
  setEditText(texte);
}

void ListeVedettes::viderListe() {
  garderTexte([this] { clear(); });
}

void ListeVedettes::ajouterLignes(const QStringList& lignes, const QVariantList& numeros) {
  garderTexte([&] {
    const int debut = count();
    addItems(lignes);
    // Line i gets numeros[i] as its item data, offset by the count before adding; lines beyond the
    // shorter list get no number.
    for (int i = 0; i < numeros.size() && i < lignes.size(); ++i) setItemData(debut + i, numeros[i]);
  });
}

void ListeVedettes::showPopup() {
  // dropDown is emitted before the base class opens the popup, so a handler that fills the list
  // runs first.
  emit dropDown();
  QComboBox::showPopup();
}

}  // namespace authorities
