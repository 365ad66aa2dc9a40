#pragma once
// The print dialog: what to list (documents by one of eleven criteria, members, or picked
// documents), the kind of list, the media and audience filters, the output, the font and
// two bounds. OK hands the choice to one of the list printers, which read these controls.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <functional>

#include "platform/ui/liste_deroulante.h"

namespace printing {

class Lexoj31 : public QWidget {
  Q_OBJECT
 public:
  Lexoj31();
  void Form_Load();

  void OK_Click();
  void Retour_Click();
  void Ch_doc_Click();
  void ch_adh_Click();
  void Listestd_Click();
  void Liste_autorite_Click();
  void Etiquettes_Click();
  void ChoixListe_Click();
  void Support_DropDown();
  void Support_LostFocus();
  void Polices_LostFocus();
  void Taille_Police_LostFocus();
  void Debut_lst_LostFocus();
  void Fin_lst_LostFocus();

  // The list printer OK calls for the ticked options, empty when none applies.
  using ListePrinter = std::function<void(const QString& debut, const QString& fin)>;
  ListePrinter RoutineChoisie() const;

  QRadioButton *Ch_doc, *ch_adh;
  QGroupBox* Frame1;
  QRadioButton *Option1, *Option2, *Option3, *Option4, *Option5, *Option6, *Option7, *Option8, *Option9, *Option10,
      *Option11;
  QRadioButton *Listestd, *Liste_autorite, *Etiquettes;
  QGroupBox* Frame3;
  QRadioButton *livre_livre, *disque, *video, *cdrom, *toutsupport;
  platform::ui::ListeDeroulante* Support;
  QGroupBox* Frame4;
  QRadioButton *adulte, *Jeune, *totalitefonds;
  QRadioButton *Imprimante, *Ecran;
  QCheckBox *TxtLibre, *ChoixListe;
  QLabel *Label1, *Label2, *Label3, *Label4;
  QLineEdit *Debut_lst, *Fin_lst;
  platform::ui::ListeDeroulante *Polices, *Taille_Police;
  QProgressBar* Gauge1;
  QPushButton *OK, *Retour;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // The media filter of OK; false, after a message, when the medium typed names none.
  bool FiltrerSupports();
  void completerBorne(QLineEdit* borne);
};

}  // namespace printing
