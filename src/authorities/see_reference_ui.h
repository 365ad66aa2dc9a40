#pragma once
// What the two see-reference screens share: their captions, their messages, and the
// heading box of the maintenance screen.

#include <QComboBox>
#include <QStringList>
#include <QVariantList>

#include "authorities/see_reference_maintenance.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace authorities {

// Captions of either screen, in the edition's language.
void LegendesRenvois(QWidget* ecran, QLabel* Label1, QRadioButton* Option1, QRadioButton* Option2,
                     QPushButton* Ajouter, QPushButton* Supprimer, QPushButton* Valider);

// Beep and "Vous êtes limités à 10 renvois" (OK, no icon).
void SignalerLimiteRenvois();
// Beep and the selection message of the kind: an author or a subject must be chosen.
void SignalerSelectionRequise(TypeRenvoi type);
// Beep and the message that this see-from form already leads to the heading.
void SignalerRenvoiExistant();
// The heading chosen, or the see-reference picked, was deleted at another desk meanwhile.
void SignalerVedetteSupprimeeAilleurs();
void SignalerRenvoiSupprimeAilleurs();
// Beep and the deletion question; true on OK.
bool ConfirmerSuppressionRenvoi();

// The see-from box: the length rule at `max` characters, and `Ajouter` the default button
// while it holds text.
void ControlerSaisieRenvoi(QLineEdit* saisiervoi, int max, QPushButton* Ajouter);

// The selected line of a list (from 0), -1 when none is.
int LigneChoisie(QListWidget* liste);

// True when an entry of slots 1..10 not marked for deletion has the see-from text `texte`.
bool RenvoiDejaDemande(const std::array<QString, kNbRenvoisParLigne + 1>& ligne, const QString& texte);

// Removes slot k of a line: the slots after it move up one and the last is emptied.
void RetirerEntree(std::array<QString, kNbRenvoisParLigne + 1>& ligne, int k);

// An editable box whose list is filled by its handlers only (no Qt completion, typed text
// never inserted), each line carrying the number of its heading. dropDown() is emitted
// before the list opens.
class ListeVedettes : public QComboBox {
  Q_OBJECT
 public:
  explicit ListeVedettes(QWidget* parent = nullptr);
  // Empties the list, or adds lines with their heading numbers; the typed text stays.
  void viderListe();
  void ajouterLignes(const QStringList& lignes, const QVariantList& numeros);
  void showPopup() override;

 signals:
  void dropDown();

 private:
  template <class F>
  void garderTexte(F&& f);
};

}  // namespace authorities
