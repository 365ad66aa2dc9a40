// Placeholder until the notice screens land.
