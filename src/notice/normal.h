#pragma once
// The normal-layout notice: a grid of labels and values, one row per filled field of the
// document in a fixed order, shown by NoticeUtilisateur. Stored texts are shown as they are
// stored: the database holds text as typed, so no code-page conversion applies here.

#include <QString>
#include <QVector>
#include <functional>

#include "notice/ligne_livre.h"

namespace notice {

struct LigneGrille {
  QString libelle, valeur;
  bool operator==(const LigneGrille&) const = default;
};

// One other title of the document as core::LireAutresTitres lists it.
struct AutreTitreNotice {
  QString titre;   // 200 characters
  QString auteur;  // 70 characters
  QString code;    // role code
};

struct NoticeNormale {
  QVector<LigneGrille> lignes;
  int derniereSelection = 0;  // the selection covers rows 0 to this one
};

// The rows of document row `l`. `autresTitres` gives its other titles in sequence order; a
// read that fails leaves their rows out and the rest of the notice is still made.
NoticeNormale ComposerNoticeNormale(const LigneLivre& l, const ReglagesNotice& r,
                                    const std::function<QVector<AutreTitreNotice>()>& autresTitres);

// Column widths of the grid, in twips.
inline constexpr int kLargeurLibelles = 2000;
inline constexpr int kLargeurValeurs = 8500;

// The grid Grille1 of NoticeUtilisateur from the current document core::LivreCourant and its
// other titles (core::LireAutresTitres on core::NoLivreCourant). Sets TitreNotice and
// core::CodeBarreSaisi.
void FormaterNoticeNormale();

}  // namespace notice
