#pragma once
// The documents a line of the multi-criteria search selects, read from the link table of its
// heading or from the title index, and the merges of lines in ascending number order.

#include <QVariant>
#include <vector>

namespace search {

// What a line selects: the documents linked to one heading (its number, or a class code),
// or those with a title key beginning with one of a list of prefixes (an empty one: every
// title entry).
struct LigneCritere {
  enum class Source { Aucune, Titre, Auteur, Matiere, Collection, Editeur, Genre, DeweyLivre, DeweyAudiovisuel };
  Source source = Source::Aucune;
  QVariant valeur;
};

// Merges two lists in ascending number order: "and" keeps the numbers in both, "or" those in
// either (a number in both once per matching pair).
std::vector<long long> CombinerListes(const std::vector<long long>& r, const std::vector<long long>& l, bool et);

// The line's documents, whole, in ascending number order (a document under the line twice
// comes twice).
std::vector<long long> DocumentsLigne(const LigneCritere& l);
// How many rows the line has, counted up to `plafond` only.
long long CompterLigne(const LigneCritere& l, long long plafond);
// "and" of `r` (ascending) and the line: when the line has more rows than `r`, each document
// of `r` is looked up in it instead of reading it whole. A document keeps as many of its
// repeats as both sides have, as in CombinerListes.
std::vector<long long> EtLigne(const std::vector<long long>& r, const LigneCritere& l);

}  // namespace search
