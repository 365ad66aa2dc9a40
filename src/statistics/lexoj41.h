#pragma once
// The management menu: code tables, Dewey tables, media, see-references, batch work,
// recalls, settings, import, whole-catalogue export and statistics.

#include <QWidget>

#include "statistics/targets.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace statistics {

class Lexoj41 : public QWidget {
  Q_OBJECT
 public:
  Lexoj41();
  void Form_Load();
  void Command3D2_Click();  // OK: opens the ticked option
  void Command3D1_Click();  // Back to the main window

  QGroupBox* Frame1;
  QRadioButton* Option1;
  QRadioButton* Option2;
  QRadioButton* Option3;
  QRadioButton* Option4;
  QRadioButton* Option5;
  QRadioButton* Option6;
  QRadioButton* Option8;
  QRadioButton* Option9;
  QRadioButton* Option10;
  QRadioButton* Option11;
  QRadioButton* Option12;
  QRadioButton* Option13;
  QPushButton* Command3D2;
  QPushButton* Command3D1;

  // The option's button, for a key of the registry.
  QRadioButton* option(CibleGestion c) const;
  // Unticks every option (an exclusive group refuses to untick its checked button).
  void EffacerOptions();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QButtonGroup* groupe_;
};

}  // namespace statistics
