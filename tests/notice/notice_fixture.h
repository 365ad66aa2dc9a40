#pragma once
// What the notice tests share: documents typed in the editor of a fresh catalogue, the
// notices installed as the program installs them, and a result list to open them from.

#include "../cataloguing/save_fixture.h"
#include "core/codes.h"
#include "notice/delete.h"
#include "notice/notice.h"
#include "search/state.h"
#include "shell/state.h"

namespace noticetest {

using platform::ui::Screens;

class NoticeTest : public savetest::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    notice::InstallerNotices();
    core::OrigineRecherche = 1;
    core::AfficherRechercheOrigine[1] = [this] { ++recherches; };
    core::DechargerListeHomonymes = {};
    search::AfficherExport = {};
    shell::EtatMotPasse = QStringLiteral("O");
  }
  void TearDown() override {
    core::AfficherRechercheOrigine[1] = {};
    search::AfficherNotice = {};
    search::AfficherExport = {};
    notice::CrochetEtapeSuppression = {};
    SaveTest::TearDown();
  }

  // A short document typed in the editor; returns its number.
  long long creer(const QString& titre, const QString& auteur, const char* langue = "3") {
    ouvrir(langue);
    p()->Titrepropre->setText(titre);
    auteur_(auteur);
    EXPECT_TRUE(enregistrer());
    cataloguing::FermerEcransEditeur();
    return core::CompteurLivres;
  }
  void auteur_(const QString& nom) { auteur(1, nom, core::Francais() ? QStringLiteral("Auteur") : QStringLiteral("Author")); }

  // The result list holds `numeros`; the notice of the one at `position` is opened.
  template <class T>
  T* ouvrirNotice(const QList<long long>& numeros, int position) {
    for (int i = 0; i < numeros.size(); ++i) search::ListeNoLivres[std::size_t(i + 1)] = QString::number(numeros[i]);
    search::NbLivresTrouves = int(numeros.size());
    search::PositionListe = position;
    core::NoLivreCourant = numeros[position - 1];
    cataloguing::ContexteChoix = 0;
    return Screens::show<T>();
  }
  void executer(const QString& sql, const QVariantList& params = {}) { core::db().exec(sql, params); }

  int recherches = 0;
};

}  // namespace noticetest
