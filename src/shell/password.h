#pragma once
// The password that protects the management functions. Only a salted one-way hash is
// stored; the visible rules stay: at most 14 characters, blanks around it ignored, case
// counts, an empty password means none.

#include <QString>

class QLineEdit;

namespace shell {

inline constexpr int kLongueurMotPasse = 14;

// The stored hash, read by LireMotDePasse; empty when no password is set.
inline QString MotPasseStocke;

void LireMotDePasse();
// True when the typed text (trimmed) is the stored password.
bool VerifierMotDePasse(const QString& saisi);
// Stores `nouveau` trimmed as the password; an empty text removes it.
void EcrireMotDePasse(const QString& nouveau);
// The length rule of the four password boxes: past 14 characters, a beep, the message,
// and the text cut back to its first 14 characters.
void LimiterLongueurMotPasse(QLineEdit* box);

}  // namespace shell
