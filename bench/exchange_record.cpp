/*
 * Builds the exchange record of one generated document by copying its fields one to one, except
 * the title, which is spread over three fields, and the support and section, which are fixed.
 */
#include "exchange_record.h"

namespace benchsupport {

exchange::ChampsEchange FicheEchange(const DocumentSynthetique& d) {
  exchange::ChampsEchange c;
  c.codbarre = d.codbarre;
  c.ISBN = d.isbn;
  // Characters 0–59, 60–119 and 120–179 of the title; anything past 180 characters is dropped.
  c.titre = d.titre.left(60);
  c.ExtTitre = d.titre.mid(60, 60);
  c.Ext2_Titre = d.titre.mid(120, 60);
  c.Stitre1 = d.stitre1;
  c.Stitre2 = d.stitre2;
  for (std::size_t i = 0; i < 5; ++i) {
    c.auteurs[i] = d.auteurs[i];
    c.roles[i] = d.roles[i];
  }
  c.annee = d.annee;
  c.lieu = d.lieu;
  c.editeur = d.editeur;
  c.Editeur2 = d.editeur2;
  c.Cote = d.cote;
  c.numcollec = d.numcollec;
  c.Collection = d.collection;
  c.Dewey = d.dewey;
  c.codegenre = d.codegenre;
  // Copies at most four subjects; slots past the document's own count keep their default value.
  for (std::size_t i = 0; i < 4 && i < d.matieres.size(); ++i) c.matieres[i] = d.matieres[i];
  c.PrixLivre = d.prix;
  c.NBREPAGES = d.pages;
  c.Lieustock = d.lieustock;
  c.support = QStringLiteral("B");
  c.Section = QStringLiteral("A");
  return c;
}

}  // namespace benchsupport
