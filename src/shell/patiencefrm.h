#pragma once
// The progress window: a line of text and a bar that a long operation drives, and the guard
// through which the operations show it.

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

// Shows the progress window with a first line for the length of a piece of work, and unloads
// it however the work ends, an error included: the window ignores its close button and stays
// on top, so one left behind would hide every other window. Guards may nest; the window goes
// when the outermost ends.
class Patience {
 public:
  explicit Patience(const QString& ligne);
  ~Patience();
  Patience(const Patience&) = delete;
  Patience& operator=(const Patience&) = delete;

  // The window, for further lines and the bar.
  PatienceFrm* fenetre() const;

 private:
  static inline int ouverts_ = 0;
};

}  // namespace shell
