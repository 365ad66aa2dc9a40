#pragma once
// Export: writes the catalogue, a result list or one document to the exchange format, a
// workbook or a delimited text file. The screen that opens it says what to export and where
// to go back (search::DemandeExport).

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "exchange/export_rows.h"
#include "platform/office/office.h"
#include "search/state.h"

namespace exchange {

// Makes the workbook writer; tests install a recording one.
inline std::function<std::unique_ptr<platform::office::Output>()> FabriqueClasseur =
    &platform::office::makeWorkbookWriter;

// Shows the export screen for `demande`.
void OuvrirExport(const search::DemandeExport& demande);
// The whole catalogue, from the management menu: back to the menu (shell::Cible::Gestion).
void OuvrirExportCatalogue();
// Registers the export behind the result list's and the notices' export buttons.
void InstallerExport();

class Export : public QWidget {
  Q_OBJECT
 public:
  Export();
  void Form_Load();

  void Excel_Click();
  void Lexora_Click();
  void Works3_Click();
  void Personnalise_Click();
  void Valider2_Click();
  void Retour_Click();

  QGroupBox *Cadre1, *Cadre2, *Frame1, *Frame2;
  QRadioButton *Excel, *Lotus123, *Lexora, *Works3;
  QRadioButton *FormatLx, *FormatUnimarc, *Standard, *Personnalise;
  QRadioButton *AuDebut, *ALaFin;
  QCheckBox *CR, *LF;
  QLabel* Label1;
  QComboBox* Separateur;
  QLabel* Etiquette1;
  QLineEdit* NomFichier;
  QCheckBox* ExecutionProg;
  QLabel* ZoneTransfert;
  QPushButton *Valider2, *Retour;

  search::DemandeExport demande;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // Each returns true once the whole file is written; a failure is reported and leaves
  // the file as it was.
  bool ExporterFormatLexora();
  bool ExporterClasseur();
  bool ExporterTexte();
  // Hands every document of the request to `recevoir` (false stops); the documents of a
  // list or a notice that no longer exist are skipped.
  void PourChaqueDocument(const std::function<bool(const DocumentExporte&)>& recevoir);
  void RetournerAppelant();
};

// ---- The workbook this run of the program is writing, kept so that "A la fin" can
// rewrite it whole with the earlier rows.
struct ClasseurEnCours {
  QString chemin;
  QVector<platform::office::RecordingOutput::Cell> cellules;
};
inline ClasseurEnCours ClasseurExporte;

}  // namespace exchange
