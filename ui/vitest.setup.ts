// Adds the DOM matchers (toBeInTheDocument, toHaveClass, ...) to every interface test.
import "@testing-library/jest-dom/vitest";
