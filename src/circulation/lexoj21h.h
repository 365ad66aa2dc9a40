#pragma once
// The fee screen: a member picked by name, the date their fee is paid until, and a new date
// stored for them, or for the member open at the desk when none was picked.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>
#include <QWidget>
#include <optional>

#include "cataloguing/controls.h"

namespace circulation {

class Lexoj21H : public QWidget {
  Q_OBJECT
 public:
  Lexoj21H();
  void Form_Load();
  void Nom_adh_Change();
  void Nom_adh_DropDown();
  void Nom_adh_Click();  // a list line chosen
  void OK_Click();
  void Back_Click();

  cataloguing::ListeDeroulante* Nom_adh;
  QLabel *Label1, *Nbradh, *Valid_cotis, *Label3, *Label2;
  QLineEdit* Nouvel_valid;
  QPushButton *OK, *Back;

  // The member picked from the list; 0 while none is.
  long long choisi() const { return choisi_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void chargerNoms();
  // The fee date of the member current now (core::TableAdher) as the screen shows it.
  void montrerValidite();
  long long choisi_ = 0;
  // The member whose date the screen showed, and that date as the file held it: the new date
  // is stored over that one only.
  long long membreVu_ = 0;
  QVariant validiteVue_;
};

// Members of the last look-up ("name, first name") into the fee screen's name list.
void RemplirNomsAdherentsCotisation(int count);
// Shows the fee date of the current member (core::TableAdher) when it has one; otherwise
// the label keeps what it showed.
void AfficherValiditeCotisation();
// What storing a new fee date did: stored (or already the file's), nothing stored because the
// member is gone, or nothing stored because another desk changed the date meanwhile to
// another one (`fichier`, as stored).
struct ResultatCotisation {
  enum class Issue { Enregistree, Supprime, Conflit };
  Issue issue = Issue::Enregistree;
  QVariant fichier;
};
// ValidCotis of member `numero` := `date`, in one transaction, unless another desk changed it
// since the screen showed `vue` (the stored date; none known: stored whatever the file holds).
ResultatCotisation EnregistrerCotisation(long long numero, const QDate& date, const std::optional<QVariant>& vue);

}  // namespace circulation
