#pragma once
// The free-text editor: a document's free text in a rich-text box, with menus to save it,
// to cut, copy and paste plain text (one paste can be undone) and to set the font, colour
// and alignment of the selection. The files are RTF; their names are in free_text.h.

#include <QDialog>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QAction;
class QCloseEvent;
class QMenu;
class QMenuBar;
class QTextEdit;

namespace cataloguing {

// Full name of the file the editor saves to: the current document's free text, or the
// temporary one of a document being created.
inline QString NomFichierTexte;
// The six digits of that name.
inline QString NoTexte;
// The box's content before the last paste, as our RTF, so the undo gives back its formats.
inline QString TexteRecherche;

class frmEditor : public QDialog {
  Q_OBJECT
 public:
  frmEditor();
  void Form_Load();

  // Loads the whole file into the box, lists it in the File menu and sets the caption.
  // A missing file changes nothing; a file that exists but cannot be read is reported and
  // the box keeps its text. Returns true when the file was loaded.
  bool OuvrirTexteLibre(const QString& fichier);
  // Lists NomFichierTexte at the foot of the File menu unless it is listed already.
  void MajMenusEditeur();
  // Takes `octets` (nullopt: no file) as what NomFichierTexte holds when the user starts
  // from it. A save that finds the file holding something else since asks before it
  // replaces it.
  void retenirFichier(const std::optional<QByteArray>& octets);

  // Menus, by item index as the menus number them.
  void mnuFileItem_Click(int index);
  void mnuFileArray_Click(int index);
  void mnuEdit_Click();  // the Edit menu opens
  void mnuEditItem_Click(int index);
  void mnuTexteItem_Click(int index);
  void MnuAlign_Click(int index);

  QMenuBar* menuBar;
  QTextEdit* txtEdit;
  QMenu *mnuFile, *mnuEdit, *mnuTexte, *mnuAlignement;
  std::array<QAction*, 4> mnuFileItem{};  // 2 is a separator
  std::vector<QAction*> mnuFileArray;     // 0 is the separator, then one item per file
  std::array<QAction*, 4> mnuEditItem{};
  std::array<QAction*, 3> mnuTexteItem{};  // 2 opens the alignment submenu
  std::array<QAction*, 3> MnuAlign{};

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void reject() override;  // Escape leaves like Quit

 private:
  // Writes the box to NomFichierTexte; on failure says why and returns false.
  bool enregistrer();
  // True when the box holds a text that NomFichierTexte does not.
  bool texteModifie();
  void definirCouperCopier();
  // Quit, the close box and Escape: a changed text is saved or dropped as the user says.
  void quitter();

  // What the file the box saves to held when the box took it: at the opening of the
  // window, at a reload of that file, and after each save of ours.
  struct FichierOuvert {
    QString nom;
    std::optional<QByteArray> octets;
  } fichierOuvert_;
};

// The main page's "Texte libre": picks the file of the document being edited (the
// temporary one in creation), loads it in modification, and shows the editor modally.
void OuvrirEditeurTexteLibre();

// Close request of the notices' read-only free-text viewer. Reasons 0 (its close box or
// control menu) and 3 (the session ending): closes this editor and ends the program; any
// other reason does nothing.
void FermerEditeur(int raison);

}  // namespace cataloguing
