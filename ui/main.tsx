// Entry script of the interface: mounts AppRoot into the entry page's empty "root" element.
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { AppRoot } from "./screens/AppRoot";
import "./index.css";

const container = document.getElementById("root");
if (container) {
  createRoot(container).render(
    <StrictMode>
      <AppRoot />
    </StrictMode>,
  );
} else {
  console.error('Ostrelan: the page has no element with the id "root"');
}
