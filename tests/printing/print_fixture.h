#pragma once
// A small catalogue (the search tests' fixture), the print dialog loaded, a recording
// surface as the printer and fixed metrics on the preview.

#include <QFile>
#include <memory>

#include "../search/search_fixture.h"
#include "core/database.h"
#include "platform/print/recording_surface.h"
#include "printing/frame.h"
#include "printing/lexoj31.h"
#include "printing/lexoj31a.h"
#include "printing/state.h"
#include "shell/lexora40.h"

// Readable failures for the texts of a trace.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']'; }
QT_END_NAMESPACE

namespace printtest {

using platform::print::Operation;
using platform::print::RecordingSurface;
using platform::ui::Answer;
using platform::ui::Screens;

class PrintTest : public searchtest::SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    core::RepertoireDonnees = dir.path() + QLatin1Char('/');
    printing::ApercuMetriquesFixes = true;
    printing::NoPage = printing::LignesPage = printing::LignesEcran = 0;
    papier = std::make_shared<RecordingSurface>();
    printing::ChoisirImprimante = [this] { return papier; };
    printing::Printer = papier.get();
    francais(false);
  }
  void TearDown() override {
    printing::Printer = nullptr;
    printing::ChoisirImprimante = printing::ChoisirImprimanteParDefaut;
    printing::ApercuMetriquesFixes = false;
    SearchTest::TearDown();
  }

  void francais(bool fr) { core::Langue = fr ? QStringLiteral("1") : QStringLiteral("3"); }
  printing::Lexoj31* dialogue() { return Screens::get<printing::Lexoj31>(); }
  void versEcran() { dialogue()->Ecran->setChecked(true); }
  std::shared_ptr<RecordingSurface> ecran() { return Screens::get<printing::Lexoj31A>()->Surface; }

  // Sets fields of a document row.
  void champs(long long no, std::initializer_list<std::pair<const char*, QVariant>> valeurs) {
    for (const auto& [nom, valeur] : valeurs)
      core::db().exec(QStringLiteral("UPDATE Livre SET \"%1\" = ? WHERE No_int_livre = ?").arg(QLatin1String(nom)),
                      {valeur, no});
  }

  // Texts of a recording, empty lines left out (they print nothing).
  static QStringList textes(const RecordingSurface& s) { return s.texts(); }
  // The operations that are texts, new pages or clears, as one readable line each.
  static QStringList trace(const RecordingSurface& s) {
    QStringList r;
    for (const Operation& op : s.log) {
      switch (op.kind) {
        case Operation::Kind::Text: r << op.text; break;
        case Operation::Kind::NewPage: r << QStringLiteral("<page>"); break;
        case Operation::Kind::Cls: r << QStringLiteral("<cls>"); break;
        case Operation::Kind::EndDoc: r << QStringLiteral("<end>"); break;
        default: break;
      }
    }
    return r;
  }

  // A trace without the detail lines that hold no piece.
  static QStringList sans_blancs(QStringList t) {
    t.removeAll(QStringLiteral("   "));
    return t;
  }
  static int compter_(const QStringList& t, const QString& debut) {
    int n = 0;
    for (const QString& l : t) n += l.startsWith(debut);
    return n;
  }

  std::shared_ptr<RecordingSurface> papier;
};

}  // namespace printtest
