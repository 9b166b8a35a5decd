import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./main.css";

function Placeholder() {
  return (
    <main style={{ display: "grid", placeItems: "center", minHeight: "100vh" }}>
      <h1>Tekrin</h1>
    </main>
  );
}

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <Placeholder />
  </StrictMode>,
);
