// Placeholder until the first screen lands.
