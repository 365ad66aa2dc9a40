#pragma once
// The two viewers a notice opens: the document's picture (Couverture) and its free text,
// read-only (frmEditeur2).

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QWidget>

class QTextDocument;

namespace notice {

class Couverture : public QWidget {
  Q_OBJECT
 public:
  Couverture();
  void Form_Load();
  void Retour_Click();
  // Puts `image` in the viewer, sized to show it whole when the screen can hold it.
  void MontrerImage(const QImage& image);

  QLabel* Couverture1;
  QPushButton* Retour;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QScrollArea* defilement_;
};

class frmEditeur2 : public QDialog {
  Q_OBJECT
 public:
  frmEditeur2();
  void Form_Load();
  // Any click on the menu hides the viewer.
  void mnuFileItem_Click(int index);

  QMenuBar* menuBar;
  QAction* mnuFileItem3;
  QTextEdit* txtEdit;

 protected:
  void closeEvent(QCloseEvent* e) override;
};

// Reads the picture `fichier` into `image`; a missing or unreadable file is told to the
// user and gives false.
bool ChargerImage(const QString& fichier, QImage& image);
// Reads the free-text file `fichier` into `doc`; a missing or unreadable file is told to
// the user, leaves `doc` as it was and gives false.
bool ChargerTexteLibre(const QString& fichier, QTextDocument& doc);

}  // namespace notice
