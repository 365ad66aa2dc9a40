// Placeholder until the search screens land.
