#pragma once
// The progress window: a line of text and a bar that a long operation drives.

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace shell {

class PatienceFrm : public QWidget {
  Q_OBJECT
 public:
  PatienceFrm();
  void Form_Load();

  // Prints a line on the window's client area, under the lines already there.
  void Print(const QString& ligne);
  void Cls();
  // Sets the bar's value and repaints at once, so the window follows a long loop.
  void Avancer(int valeur);

  QProgressBar* ProgressBar1;
  QLabel* Zone;  // the client area the callers print on

 protected:
  void closeEvent(QCloseEvent* e) override;
};

}  // namespace shell
