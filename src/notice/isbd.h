#pragma once
// The catalogue card in ISBD punctuation: a call-number block of five short texts (class or
// Dewey number, call number, third part, section, storage place) and three description
// blocks (title to series; notes and ISBN; subjects). The notice screen NoticeISBD shows
// it, and the card printer prints it from the shared card texts below.

#include <QString>

#include "notice/ligne_livre.h"

namespace notice {

struct TexteISBD {
  QString classe, cote, coteNo3, section, lieu;  // call-number block
  QString bloc1, bloc2, bloc3;                   // description blocks
  QString titre;                                 // the title, before any medium suffix
  QString codeBarre;                             // the trimmed bar code
};

// The series `Collection` followed by its extension `Ext_collec`, trimmed, without the
// series' padding between them.
QString SerieAvecExtension(const QString& collection, const QString& extension);

// The card of document row `l` in the edition and Dewey display of `r`.
TexteISBD ComposerNoticeISBD(const LigneLivre& l, const ReglagesNotice& r);

// Card texts for the card printer, written when shell::PresentationNormale is 9.
inline QString EtiqClasse, EtiqCote, EtiqCoteNo3, EtiqSection, EtiqLieu;
inline QString EtiqTexte6, EtiqTexte7, EtiqTexte8;
// The title of the last notice formatted (the picture viewer's caption).
inline QString TitreNotice;

// The card of the current document core::LivreCourant: into the card texts above when
// shell::PresentationNormale is 9, otherwise into the labels of NoticeISBD. Also sets
// TitreNotice and core::CodeBarreSaisi.
void FormaterNoticeISBD();

}  // namespace notice
