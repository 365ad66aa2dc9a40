#pragma once
// Browsing an authority file, the list: one line per heading or see-reference between the
// bounds, in key order. Consulting a line lists its heading's documents.

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <vector>

namespace search {

// The authority file a list was built from.
enum class SorteAutorite { Auteur, Matiere, Collection, Editeur };

class lexoj12C : public QWidget {
  Q_OBJECT
 public:
  lexoj12C();
  void Form_Load();

  // Empties the list, then adds `lignes` (from 1) with the heading number behind each,
  // and shows the count and the caption of `sorte`.
  void Remplir(SorteAutorite sorte, const std::vector<QString>& lignes, const std::vector<long long>& numeros);

  void Command3D2_Click();  // consult
  void CSVListeAutorite_DblClick();
  void Command3D1_Click();  // back to the parameters
  void MenuGeneral_Click();

  QListWidget* CSVListeAutorite;
  QLabel* Compteur;
  QPushButton *Command3D2, *Command3D1, *MenuGeneral;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void ConsulterAutorite();
  SorteAutorite sorte_ = SorteAutorite::Auteur;
};

}  // namespace search
