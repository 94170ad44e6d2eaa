// The real terminal: built by the platform change.
